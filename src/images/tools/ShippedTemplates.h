#pragma once
// The design templates the program ships (Template/), each on a paper of the shipped
// catalogue, written by the program's own design writer.

#include <QDir>
#include <QString>

// paperFolder: the folder holding the built catalogue LABELP.PPR.
bool WriteTemplates(const QDir& data, const QString& paperFolder);
