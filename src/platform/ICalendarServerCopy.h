#pragma once

#include <QByteArray>

#include <string>
#include <vector>

// A task written back over the copy that another program keeps on the server. This program
// writes only what it can express; a phone's categories, priority, own alarms, its X-
// properties and its changes to single occurrences would be erased by a plain PUT of our
// resource. So the server's copy is the ground: the properties this program manages (those
// of `ours`, and the ones it clears by leaving them out) are replaced, everything else stays
// as the other program wrote it.
struct TServerCopyMerge {
    QByteArray body;
    // The names of what was kept from the server's copy that this program does not manage,
    // each once: what a note can name.
    std::vector<std::string> kept;
};

// `ours` is one task as ExportTaskResource writes it. When the server's copy cannot be read,
// or holds no to-do of the same UID, `ours` is written as it is.
TServerCopyMerge MergeIntoServerCopy(const QByteArray& serverCopy, const QByteArray& ours);
