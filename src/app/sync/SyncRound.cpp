#include "sync/SyncRound.h"

#include "CalDavClient.h"
#include "ICalendarMapping.h"
#include "ICalendarServerCopy.h"
#include "sync/SyncedFields.h"
#include "sync/TaskMerge.h"

#include <map>
#include <set>
#include <utility>
#include <variant>

namespace {

// A server that keeps answering 412 is changed by someone else all the time; the task waits
// for the next round rather than holding this one.
constexpr int MaxMergeTries = 3;
// A round lists again after it wrote (see Run); a server changed by others all the time ends
// the round with the last listing's token anyway.
constexpr int MostListings = 3;

struct RemoteCopy {
    std::string uid;
    std::string text;
    QByteArray etag;
    TDateTime modified = 0.0;
    QByteArray body;      // as the server holds it
    bool foreign = false; // see SyncEntry::foreign
};

// A write a task needs: where, what, over which copy, and what it was based on.
struct PlannedWrite {
    std::string uid;
    QString href;
    std::string text;
    QByteArray etag; // "" creates
    std::string base;
    TDateTime changedAt = 0.0;
    bool fetchFirst = false; // the server's copy holds another program's content
};

class Round {
public:
    Round(CalDavClient& client, const std::vector<SyncLocalTask>& local, const SyncState& state,
          TDateTime now, const SyncRoundOptions& options)
        : FClient(client), FState(state), FNow(now), FOptions(options),
          FInFlight(options.inFlight) {
        for (const auto& task : local)
            FLocal.emplace(task.uid, task.text); // the first of a doubled UID speaks for it
        for (const auto& [uid, entry] : state.entries) {
            FUidOfHref.emplace(entry.href, uid);
            if (!entry.gone)
                ++FSynced;
        }
    }

    SyncOutcome Run(const QString& syncToken) {
        QString token = syncToken;
        for (int pass = 0; pass < MostListings; ++pass) {
            FWrote = false;
            FHandled.clear();
            if (!Listed(token))
                break;
            // The listing's token is older than this round's own writes, and a server may
            // leave a resource made and deleted since out of the next report (Xandikos does):
            // a task written now and deleted elsewhere before the next round would stay here
            // for ever. A listing from that token takes the writes in (they come back with
            // the etags they were given) and gives a token newer than them.
            if (!FWrote || FOutcome.syncToken.isEmpty() || FOutcome.syncToken == token)
                break;
            token = FOutcome.syncToken;
        }
        // The removals wait when refused: the next round is told of them again.
        if (FOutcome.ok && !TakeRemovals())
            FOutcome.syncToken = syncToken;
        if (FOptions.progress && !FOutcome.changes.empty())
            FOptions.progress(std::exchange(FOutcome.changes, {}));
        return std::move(FOutcome);
    }

private:
    // One listing and what follows from it; false on a failure.
    bool Listed(const QString& syncToken) {
        FOutcome.ok = false;
        ++FOutcome.requests;
        auto listed = FClient.Changes(syncToken);
        if (auto* failure = std::get_if<CalDavFailure>(&listed))
            return Failed(failure->text);
        const CalDavListing& listing = std::get<CalDavListing>(listed);

        std::set<QString> present;
        for (const auto& [href, etag] : listing.changed) {
            present.insert(href);
            if (!Pull(href, etag))
                return false;
        }
        std::vector<QString> gone = listing.removed;
        if (listing.complete)
            for (const auto& [uid, entry] : FState.entries)
                if (!entry.gone && !present.count(entry.href))
                    gone.push_back(entry.href);
        for (const QString& href : gone)
            if (!Gone(href))
                return false;
        std::vector<PlannedWrite> group;
        for (const auto& [uid, text] : FLocal) {
            if (FHandled.count(uid))
                continue;
            if (FInFlight <= 1) {
                if (!Push(uid, text))
                    return false;
                continue;
            }
            if (std::optional<PlannedWrite> write = Plan(uid, text)) {
                if (write->fetchFirst) { // goes over the server's copy, one at a time
                    if (!Push(uid, text))
                        return false;
                    continue;
                }
                group.push_back(std::move(*write));
                if (group.size() >= size_t(FInFlight) && !Flush(group))
                    return false;
            }
        }
        if (!Flush(group))
            return false;
        // Deciding changes the entries: the walk goes over a copy.
        const std::map<std::string, SyncEntry> entries = FState.entries;
        for (const auto& [uid, entry] : entries)
            if (!FHandled.count(uid) && !FLocal.count(uid) && !DeleteRemote(uid, entry))
                return false;
        FOutcome.ok = true;
        FOutcome.syncToken = listing.syncToken;
        return true;
    }

    // Whether the round's removals go to the book.
    bool TakeRemovals() {
        const size_t count = FRemovals.size();
        if (count == 0)
            return true;
        const bool many = count > QuietRemovalsMost && count * 100 > FSynced * QuietRemovalsPercent;
        if (many && !FOptions.allowRemovals) {
            FOutcome.removalsRefused = true;
            FOutcome.notes.push_back(
                QStringLiteral("the server no longer has %1 of the %2 synced tasks; so many are "
                               "not moved to the Trash without a word: none was (to let them "
                               "go: close Mindlark and run mindlark sync --allow-removals)")
                    .arg(count)
                    .arg(FSynced));
            return false;
        }
        for (SyncChange& change : FRemovals)
            FOutcome.changes.push_back(std::move(change));
        return true;
    }

    bool Failed(const QString& error) {
        FOutcome.ok = false;
        FOutcome.error = error;
        return false;
    }

    const SyncEntry* EntryOf(const std::string& uid) const {
        const auto it = FState.entries.find(uid);
        return it == FState.entries.end() ? nullptr : &it->second;
    }
    static SyncEntry Entry(const QString& href, const QByteArray& etag, const std::string& text,
                             bool foreign) {
        SyncEntry entry{href, etag, text, 0.0};
        entry.foreign = foreign;
        return entry;
    }
    std::optional<std::string> LocalText(const std::string& uid) const {
        const auto it = FLocal.find(uid);
        return it == FLocal.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    // Records a decision, and takes it into the round's own view of the book and the state,
    // so a second listing in the round sees what the first one did.
    void Decide(const std::string uid, SyncChange::Local local, std::string text,
                std::optional<SyncEntry> entry) {
        FHandled.insert(uid);
        if (entry) {
            FState.entries[uid] = *entry;
            FUidOfHref[entry->href] = uid;
        } else if (const auto old = FState.entries.find(uid); old != FState.entries.end()) {
            FUidOfHref.erase(old->second.href);
            FState.entries.erase(old);
        }
        SyncChange change{uid, LocalText(uid), local, text, std::move(entry)};
        if (local == SyncChange::Local::Set)
            FLocal[uid] = std::move(text);
        if (local == SyncChange::Local::Trash) {
            FRemovals.push_back(std::move(change));
            return;
        }
        FOutcome.changes.push_back(std::move(change));
        if (FOptions.progress && FOutcome.changes.size() >= FOptions.batch)
            FOptions.progress(std::exchange(FOutcome.changes, {}));
    }

    // The server's copy of `href`: nothing with `gone` set when it is not there any more.
    // A copy that holds another task than `expectedUid` (when given) counts as unreadable:
    // merging it would give this task another task's fields. False on a failure (the outcome
    // says it).
    bool Fetch(const QString& href, std::optional<RemoteCopy>& copy, bool& gone,
               const std::string* expectedUid = nullptr) {
        gone = false;
        copy.reset();
        ++FOutcome.requests;
        auto got = FClient.Get(href);
        if (auto* failure = std::get_if<CalDavFailure>(&got)) {
            if (failure->httpStatus == 404) {
                gone = true;
                return true;
            }
            return Failed(failure->text);
        }
        const CalDavResource& resource = std::get<CalDavResource>(got);
        const TICalendarImport read = ImportICalendar(resource.body, nullptr, FNow);
        // A resource this program cannot read stays on the server as it is.
        if (!read.Ok || read.Tasks.empty())
            return true;
        RemoteCopy c;
        c.uid = read.Tasks.front()->UID;
        if (expectedUid != nullptr && c.uid != *expectedUid) {
            FOutcome.notes.push_back(
                QStringLiteral("the server's copy of %1 holds another task (UID %2): it was "
                               "left as it is")
                    .arg(href, QString::fromStdString(c.uid)));
            return true;
        }
        c.text = SyncedText(*read.Tasks.front());
        c.etag = resource.etag;
        c.modified = read.Modified.empty() ? 0.0 : read.Modified.front();
        c.body = resource.body;
        c.foreign = !MergeIntoServerCopy(c.body, Resource(c.uid, c.text, c.modified)).kept.empty();
        copy = std::move(c);
        return true;
    }

    QByteArray Resource(const std::string& uid, const std::string& text, TDateTime modified) {
        TTask task;
        ApplySyncedText(text, task);
        task.UID = uid;
        return ExportTaskResource(task, FNow, modified);
    }

    // Writes `text` to `href` over the copy with `etag` ("" creates it), into `serverBody`
    // (the server's copy as fetched, "" when none is known) so that what another program
    // keeps there stays; `fetchFirst` fetches that copy before the first write. The server's
    // newer copy is merged in on a 412 until it takes the write. The task and its entry then
    // say what the server holds.
    bool Write(const std::string& uid, const QString href, std::string text, QByteArray etag,
               std::string base, TDateTime changedAt, QByteArray serverBody = {},
               bool fetchFirst = false) {
        const std::optional<std::string> local = LocalText(uid);
        bool fetch = fetchFirst;
        for (int attempt = 0; attempt < MaxMergeTries; ++attempt) {
            if (fetch) {
                fetch = false;
                std::optional<RemoteCopy> remote;
                bool gone = false;
                if (!Fetch(href, remote, gone, &uid))
                    return false;
                if (gone) { // deleted meanwhile: this side's change brings it back
                    etag.clear();
                    serverBody.clear();
                } else if (!remote) { // unreadable: leave the server's copy alone
                    FHandled.insert(uid);
                    return true;
                } else {
                    text = MergeSyncedTexts(base, text, remote->text, changedAt, remote->modified);
                    etag = remote->etag;
                    base = remote->text;
                    serverBody = remote->body;
                    if (text == remote->text) { // nothing of ours is left to send
                        Decide(uid,
                               local == text ? SyncChange::Local::Keep : SyncChange::Local::Set,
                               text, Entry(href, remote->etag, text, remote->foreign));
                        return true;
                    }
                }
            }
            ++FOutcome.requests;
            QByteArray body = Resource(uid, text, changedAt != 0.0 ? changedAt : FNow);
            bool foreign = false;
            if (!serverBody.isEmpty()) {
                TServerCopyMerge merged = MergeIntoServerCopy(serverBody, body);
                body = std::move(merged.body);
                foreign = !merged.kept.empty();
            }
            auto put = FClient.Put(href, body, etag);
            if (auto* failure = std::get_if<CalDavFailure>(&put))
                return Failed(failure->text);
            const CalDavWrite& written = std::get<CalDavWrite>(put);
            if (written.status != 412) {
                FWrote = true;
                Decide(uid, local == text ? SyncChange::Local::Keep : SyncChange::Local::Set, text,
                       Entry(href, written.etag, text, foreign));
                return true;
            }
            fetch = true;
        }
        FHandled.insert(uid); // tried enough for this round
        return true;
    }

    // A resource the server lists as new or changed.
    bool Pull(const QString& href, const QByteArray& etag) {
        const auto known = FUidOfHref.find(href);
        const SyncEntry* entry = known == FUidOfHref.end() ? nullptr : EntryOf(known->second);
        if (entry != nullptr && !etag.isEmpty() && entry->etag == etag)
            return true; // what we already have, our own writes included
        std::optional<RemoteCopy> remote;
        bool gone = false;
        // The resource of a known task has to hold that task.
        if (!Fetch(href, remote, gone, known == FUidOfHref.end() ? nullptr : &known->second))
            return false;
        if (gone || !remote) {
            if (known != FUidOfHref.end() && !gone)
                FHandled.insert(known->second);
            return true;
        }
        const std::string& uid = remote->uid;
        if (entry == nullptr)
            entry = EntryOf(uid);
        const std::optional<std::string> local = LocalText(uid);
        if (!local) {
            // New there, or changed there after it was deleted for good here: the change
            // outweighs the delete.
            Decide(uid, SyncChange::Local::Set, remote->text,
                   Entry(href, remote->etag, remote->text, remote->foreign));
            return true;
        }
        if (entry != nullptr && *local == entry->base) {
            Decide(uid, SyncChange::Local::Set, remote->text,
                   Entry(href, remote->etag, remote->text, remote->foreign));
            return true;
        }
        if (*local == remote->text) {
            Decide(uid, SyncChange::Local::Keep, remote->text,
                   Entry(href, remote->etag, remote->text, remote->foreign));
            return true;
        }
        // Changed on both sides (or met for the first time): merge and send the result.
        const std::string base = entry != nullptr ? entry->base : std::string();
        const TDateTime changedAt = entry != nullptr ? entry->changedAt : 0.0;
        const std::string merged =
            MergeSyncedTexts(base, *local, remote->text, changedAt, remote->modified);
        if (merged == remote->text) {
            Decide(uid, SyncChange::Local::Set, merged, Entry(href, remote->etag, merged, remote->foreign));
            return true;
        }
        return Write(uid, href, merged, remote->etag, remote->text, changedAt, remote->body);
    }

    // A resource the server no longer has.
    bool Gone(const QString& href) {
        const auto known = FUidOfHref.find(href);
        if (known == FUidOfHref.end())
            return true;
        const std::string& uid = known->second;
        if (FHandled.count(uid))
            return true;
        const SyncEntry* entry = EntryOf(uid);
        if (entry == nullptr || entry->gone) // done with earlier in the round, or long ago
            return true;
        const std::optional<std::string> local = LocalText(uid);
        if (!local) {
            Decide(uid, SyncChange::Local::Keep, {}, std::nullopt);
            return true;
        }
        if (*local == entry->base) {
            // The book keeps it in the Trash, and the entry remembers that the server has
            // none, so the task is not sent back up.
            SyncEntry tombstone{entry->href, QByteArray(), *local, 0.0};
            tombstone.gone = true;
            Decide(uid, SyncChange::Local::Trash, *local, std::move(tombstone));
            return true;
        }
        // Deleted there, changed here: the change is kept and goes back up.
        return Write(uid, entry->href, *local, QByteArray(), entry->base, entry->changedAt);
    }

    // What a task that did not change on the server needs written, if anything.
    std::optional<PlannedWrite> Plan(const std::string& uid, const std::string& text) {
        const SyncEntry* entry = EntryOf(uid);
        if (entry == nullptr)
            return PlannedWrite{uid, FClient.HrefForUid(uid), text, {}, {}, FNow};
        if (text == entry->base)
            return std::nullopt;
        if (entry->gone) // brought back or changed since the server lost it
            return PlannedWrite{uid, entry->href, text, {}, {}, entry->changedAt};
        return PlannedWrite{uid,         entry->href,      text,          entry->etag,
                            entry->base, entry->changedAt, entry->foreign};
    }

    // A task that did not change on the server.
    bool Push(const std::string& uid, const std::string& text) {
        const std::optional<PlannedWrite> write = Plan(uid, text);
        return !write || Write(write->uid, write->href, write->text, write->etag, write->base,
                               write->changedAt, {}, write->fetchFirst);
    }

    // Sends a group of planned writes at once. A write the server would not take as it was
    // (412: changed there meanwhile) goes the one-at-a-time way with its merge; a server that
    // says it is busy (503, 429) gets the rest of the round one at a time.
    bool Flush(std::vector<PlannedWrite>& group) {
        if (group.empty())
            return true;
        std::vector<CalDavPut> puts;
        puts.reserve(group.size());
        for (const PlannedWrite& w : group)
            puts.push_back(
                {w.href, Resource(w.uid, w.text, w.changedAt != 0.0 ? w.changedAt : FNow), w.etag});
        FOutcome.requests += static_cast<int>(puts.size());
        const auto results = FClient.PutAll(puts);
        std::vector<PlannedWrite> again;
        QString failure;
        for (size_t i = 0; i < group.size(); ++i) {
            PlannedWrite& w = group[i];
            if (const auto* failed = std::get_if<CalDavFailure>(&results[i])) {
                if (failed->httpStatus == 503 || failed->httpStatus == 429) {
                    FInFlight = 1;
                    again.push_back(std::move(w));
                } else if (failure.isEmpty()) {
                    failure = failed->text;
                }
                continue;
            }
            const CalDavWrite& written = std::get<CalDavWrite>(results[i]);
            if (written.status == 412) {
                again.push_back(std::move(w));
                continue;
            }
            FWrote = true;
            Decide(w.uid,
                   LocalText(w.uid) == w.text ? SyncChange::Local::Keep : SyncChange::Local::Set,
                   w.text, SyncEntry{w.href, written.etag, w.text, 0.0});
        }
        group.clear();
        if (!failure.isEmpty()) // what went through is recorded above
            return Failed(failure);
        for (const PlannedWrite& w : again)
            if (!Write(w.uid, w.href, w.text, w.etag, w.base, w.changedAt))
                return false;
        return true;
    }

    // A task deleted for good here.
    bool DeleteRemote(const std::string& uid, const SyncEntry entry) {
        if (entry.gone) { // nothing there to delete
            Decide(uid, SyncChange::Local::Keep, {}, std::nullopt);
            return true;
        }
        ++FOutcome.requests;
        auto deleted = FClient.Delete(entry.href, entry.etag);
        if (auto* failure = std::get_if<CalDavFailure>(&deleted))
            return Failed(failure->text);
        if (std::get<CalDavWrite>(deleted).status != 412) {
            FWrote = true;
            Decide(uid, SyncChange::Local::Keep, {}, std::nullopt);
            return true;
        }
        // Changed there since: the change outweighs the delete and the task comes back.
        std::optional<RemoteCopy> remote;
        bool gone = false;
        if (!Fetch(entry.href, remote, gone, &uid))
            return false;
        if (gone)
            Decide(uid, SyncChange::Local::Keep, {}, std::nullopt);
        else if (remote)
            Decide(uid, SyncChange::Local::Set, remote->text,
                   Entry(entry.href, remote->etag, remote->text, remote->foreign));
        else
            FHandled.insert(uid);
        return true;
    }

    CalDavClient& FClient;
    SyncState FState; // as this round has left it so far
    const TDateTime FNow;
    const SyncRoundOptions& FOptions;
    std::map<std::string, std::string> FLocal;
    std::map<QString, std::string> FUidOfHref;
    std::set<std::string> FHandled;
    size_t FSynced = 0; // tasks the server and the book share, for the removals' share
    std::vector<SyncChange> FRemovals; // held until the round knows how many there are
    bool FWrote = false;               // in the current listing's pass
    int FInFlight = 1;
    SyncOutcome FOutcome;
};

} // namespace

void StampLocalChanges(const std::vector<SyncLocalTask>& tasks, SyncState& state, TDateTime now) {
    for (const auto& task : tasks) {
        const auto it = state.entries.find(task.uid);
        if (it != state.entries.end() && it->second.changedAt == 0.0 &&
            task.text != it->second.base)
            it->second.changedAt = now;
    }
}

SyncOutcome RunSyncRound(CalDavClient& client, const QString& collection,
                         const std::vector<SyncLocalTask>& local, const SyncState& state,
                         TDateTime now, const SyncRoundOptions& options) {
    SyncOutcome outcome;
    // Entries of another collection say nothing about this one. A state that holds none (a
    // first round) loses nothing by the change, so that round keeps its progress too.
    if (state.collection != collection && !state.entries.empty()) {
        const SyncState fresh{collection, QString(), {}};
        // Progress would mix the new collection's entries into the old one's state.
        SyncRoundOptions whole = options;
        whole.progress = nullptr;
        outcome = Round(client, local, fresh, now, whole).Run(QString());
    } else if (state.collection != collection) {
        const SyncState fresh{collection, QString(), {}};
        outcome = Round(client, local, fresh, now, options).Run(QString());
    } else {
        outcome = Round(client, local, state, now, options).Run(state.syncToken);
    }
    outcome.collection = collection;
    return outcome;
}
