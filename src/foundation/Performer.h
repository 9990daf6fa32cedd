#pragma once
// Undo and redo history of a label face: operation objects performed through the history,
// which owns them and moves a cursor over them.

#include <cstdint>
#include <memory>
#include <vector>

class TObjOperation {
public:
    virtual ~TObjOperation() = default;

    // notify is true when the history calls, false when a sequence calls its parts; only
    // with notify do descendants tell the face about the change. Overrides call the base.
    virtual void Doit(bool notify);
    virtual void Undoit(bool notify);

    bool Done() const { return m_done; }

private:
    bool m_done = false;
};

// A compound change: its parts done in order and undone in reverse, as one step.
class TOpeSequence : public TObjOperation {
public:
    ~TOpeSequence() override;

    void Add(std::unique_ptr<TObjOperation> operation);
    int GetCount() const { return static_cast<int>(m_parts.size()); }
    TObjOperation* GetPart(int index) const;

    // When a part fails, the parts already done are undone again before the error goes on,
    // so a sequence is done completely or not at all.
    void Doit(bool notify) override;
    void Undoit(bool notify) override;

private:
    std::vector<std::unique_ptr<TObjOperation>> m_parts;
};

class TPerformer {
public:
    TPerformer() = default;
    TPerformer(const TPerformer&) = delete;
    TPerformer& operator=(const TPerformer&) = delete;
    ~TPerformer();

    // Drops everything that could be redone, appends the operation and does it. nullptr is
    // ignored. When Doit raises, the operation leaves the history again (freed) and the error
    // goes on: a change that did not happen cannot be undone later.
    void Perform(std::unique_ptr<TObjOperation> operation);
    // Raise EListError when there is nothing to undo / redo. When the operation's Undoit or
    // Doit raises, the position stays where it was.
    void Undo();
    void Redo();

    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < GetCount(); }
    bool IsModified() const { return m_modified > 0 || CanUndo(); }
    int GetPosition() const { return m_position; }
    int GetRedoCount() const { return GetCount() - m_position; }
    int GetCount() const { return static_cast<int>(m_operations.size()); }
    // The n-th done operation counted back from the last (n = 0); EListError when absent.
    TObjOperation* GetDoneOperation(int n) const;
    // Frees every operation, last first.
    void Clear();

private:
    void FreeFrom(int index);

    std::vector<std::unique_ptr<TObjOperation>> m_operations;
    int m_position = 0;
    int32_t m_modified = 0;
};
