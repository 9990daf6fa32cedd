#pragma once
// One button of a TMyRadioGroup: it reports its clicks to the group and acts only when
// the group may be modified.

#include <QRadioButton>

class TMyRadioGroup;

class TGroupButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TGroupButton(TMyRadioGroup* group);
    ~TGroupButton() override;

    TMyRadioGroup* Group() const { return m_group; }

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class TMyRadioGroup;
    bool Modifiable() const;
    void MoveToNeighbour(int step);

    TMyRadioGroup* m_group;
};
