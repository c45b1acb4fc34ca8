#pragma once

#include <QtGlobal>

#include <set>

// A process and the processes it has started, followed through /proc. A child is found only
// while its parent still lives: call Refresh often while the family is starting up, and a
// member that has since moved to another parent (a launcher that exits after its start)
// stays known.
class ProcessFamily {
public:
    explicit ProcessFamily(qint64 root);

    // Adds the processes whose parent is already a member.
    void Refresh();
    bool Contains(qint64 pid) const { return FMembers.count(pid) != 0; }

private:
    std::set<qint64> FMembers;
};
