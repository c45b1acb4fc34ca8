#include "sync/SyncRound.h"

#include "CalDavClient.h"
#include "ICalendarMapping.h"
#include "sync/SyncedFields.h"
#include "sync/TaskMerge.h"

#include <map>
#include <set>
#include <variant>

namespace {

// A server that keeps answering 412 is changed by someone else all the time; the task waits
// for the next round rather than holding this one.
constexpr int MaxMergeTries = 3;

struct RemoteCopy {
    std::string uid;
    std::string text;
    QByteArray etag;
    TDateTime modified = 0.0;
};

class Round {
public:
    Round(CalDavClient& client, const std::vector<SyncLocalTask>& local, const SyncState& state,
          TDateTime now)
        : FClient(client), FState(state), FNow(now) {
        for (const auto& task : local)
            FLocal.emplace(task.uid, task.text); // the first of a doubled UID speaks for it
        for (const auto& [uid, entry] : state.entries)
            FUidOfHref.emplace(entry.href, uid);
    }

    SyncOutcome Run(const QString& syncToken) {
        ++FOutcome.requests;
        auto listed = FClient.Changes(syncToken);
        if (auto* failure = std::get_if<CalDavFailure>(&listed))
            return Fail(failure->text);
        const CalDavListing& listing = std::get<CalDavListing>(listed);

        std::set<QString> present;
        for (const auto& [href, etag] : listing.changed) {
            present.insert(href);
            if (!Pull(href, etag))
                return std::move(FOutcome);
        }
        std::vector<QString> gone = listing.removed;
        if (listing.complete)
            for (const auto& [uid, entry] : FState.entries)
                if (!present.count(entry.href))
                    gone.push_back(entry.href);
        for (const QString& href : gone)
            if (!Gone(href))
                return std::move(FOutcome);
        for (const auto& [uid, text] : FLocal)
            if (!FHandled.count(uid) && !Push(uid, text))
                return std::move(FOutcome);
        for (const auto& [uid, entry] : FState.entries)
            if (!FHandled.count(uid) && !FLocal.count(uid) && !DeleteRemote(uid, entry))
                return std::move(FOutcome);
        FOutcome.ok = true;
        FOutcome.syncToken = listing.syncToken;
        return std::move(FOutcome);
    }

private:
    SyncOutcome Fail(const QString& error) {
        FOutcome.ok = false;
        FOutcome.error = error;
        return std::move(FOutcome);
    }
    bool Failed(const QString& error) {
        Fail(error);
        return false;
    }

    const SyncEntry* EntryOf(const std::string& uid) const {
        const auto it = FState.entries.find(uid);
        return it == FState.entries.end() ? nullptr : &it->second;
    }
    std::optional<std::string> LocalText(const std::string& uid) const {
        const auto it = FLocal.find(uid);
        return it == FLocal.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    void Decide(const std::string& uid, SyncChange::Local local, std::string text,
                std::optional<SyncEntry> entry) {
        FHandled.insert(uid);
        FOutcome.changes.push_back({uid, LocalText(uid), local, std::move(text), std::move(entry)});
    }

    // The server's copy of `href`: nothing with `gone` set when it is not there any more.
    // False on a failure (the outcome says it).
    bool Fetch(const QString& href, std::optional<RemoteCopy>& copy, bool& gone) {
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
        c.text = SyncedText(*read.Tasks.front());
        c.etag = resource.etag;
        c.modified = read.Modified.empty() ? 0.0 : read.Modified.front();
        copy = std::move(c);
        return true;
    }

    QByteArray Resource(const std::string& uid, const std::string& text, TDateTime modified) {
        TTask task;
        ApplySyncedText(text, task);
        task.UID = uid;
        return ExportTaskResource(task, FNow, modified);
    }

    // Writes `text` to `href` over the copy with `etag` ("" creates it). The server's newer
    // copy is merged in on a 412 until it takes the write. The task and its entry then say
    // what the server holds.
    bool Write(const std::string& uid, const QString& href, std::string text, QByteArray etag,
               std::string base, TDateTime changedAt) {
        const std::optional<std::string> local = LocalText(uid);
        for (int attempt = 0; attempt < MaxMergeTries; ++attempt) {
            ++FOutcome.requests;
            auto put =
                FClient.Put(href, Resource(uid, text, changedAt != 0.0 ? changedAt : FNow), etag);
            if (auto* failure = std::get_if<CalDavFailure>(&put))
                return Failed(failure->text);
            const CalDavWrite& written = std::get<CalDavWrite>(put);
            if (written.status != 412) {
                Decide(uid, local == text ? SyncChange::Local::Keep : SyncChange::Local::Set, text,
                       SyncEntry{href, written.etag, text, 0.0});
                return true;
            }
            std::optional<RemoteCopy> remote;
            bool gone = false;
            if (!Fetch(href, remote, gone))
                return false;
            if (gone) { // deleted meanwhile: this side's change brings it back
                etag.clear();
                continue;
            }
            if (!remote) // unreadable: leave the server's copy alone
                return true;
            text = MergeSyncedTexts(base, text, remote->text, changedAt, remote->modified);
            etag = remote->etag;
            base = remote->text;
            if (text == remote->text) { // nothing of ours is left to send
                Decide(uid, local == text ? SyncChange::Local::Keep : SyncChange::Local::Set, text,
                       SyncEntry{href, remote->etag, text, 0.0});
                return true;
            }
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
        if (!Fetch(href, remote, gone))
            return false;
        if (gone || !remote)
            return true;
        const std::string& uid = remote->uid;
        if (entry == nullptr)
            entry = EntryOf(uid);
        const std::optional<std::string> local = LocalText(uid);
        if (!local) {
            // New there, or changed there after it was deleted for good here: the change
            // outweighs the delete.
            Decide(uid, SyncChange::Local::Set, remote->text,
                   SyncEntry{href, remote->etag, remote->text, 0.0});
            return true;
        }
        if (entry != nullptr && *local == entry->base) {
            Decide(uid, SyncChange::Local::Set, remote->text,
                   SyncEntry{href, remote->etag, remote->text, 0.0});
            return true;
        }
        if (*local == remote->text) {
            Decide(uid, SyncChange::Local::Keep, remote->text,
                   SyncEntry{href, remote->etag, remote->text, 0.0});
            return true;
        }
        // Changed on both sides (or met for the first time): merge and send the result.
        const std::string base = entry != nullptr ? entry->base : std::string();
        const TDateTime changedAt = entry != nullptr ? entry->changedAt : 0.0;
        const std::string merged =
            MergeSyncedTexts(base, *local, remote->text, changedAt, remote->modified);
        if (merged == remote->text) {
            Decide(uid, SyncChange::Local::Set, merged, SyncEntry{href, remote->etag, merged, 0.0});
            return true;
        }
        return Write(uid, href, merged, remote->etag, remote->text, changedAt);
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
        const std::optional<std::string> local = LocalText(uid);
        if (!local) {
            Decide(uid, SyncChange::Local::Keep, {}, std::nullopt);
            return true;
        }
        if (*local == entry->base) {
            Decide(uid, SyncChange::Local::Remove, {}, std::nullopt);
            return true;
        }
        // Deleted there, changed here: the change is kept and goes back up.
        return Write(uid, entry->href, *local, QByteArray(), entry->base, entry->changedAt);
    }

    // A task that did not change on the server.
    bool Push(const std::string& uid, const std::string& text) {
        const SyncEntry* entry = EntryOf(uid);
        if (entry == nullptr)
            return Write(uid, FClient.HrefForUid(uid), text, QByteArray(), std::string(), FNow);
        if (text == entry->base)
            return true;
        return Write(uid, entry->href, text, entry->etag, entry->base, entry->changedAt);
    }

    // A task deleted for good here.
    bool DeleteRemote(const std::string& uid, const SyncEntry& entry) {
        ++FOutcome.requests;
        auto deleted = FClient.Delete(entry.href, entry.etag);
        if (auto* failure = std::get_if<CalDavFailure>(&deleted))
            return Failed(failure->text);
        if (std::get<CalDavWrite>(deleted).status != 412) {
            Decide(uid, SyncChange::Local::Keep, {}, std::nullopt);
            return true;
        }
        // Changed there since: the change outweighs the delete and the task comes back.
        std::optional<RemoteCopy> remote;
        bool gone = false;
        if (!Fetch(entry.href, remote, gone))
            return false;
        if (gone || !remote)
            Decide(uid, SyncChange::Local::Keep, {}, std::nullopt);
        else
            Decide(uid, SyncChange::Local::Set, remote->text,
                   SyncEntry{entry.href, remote->etag, remote->text, 0.0});
        return true;
    }

    CalDavClient& FClient;
    const SyncState& FState;
    const TDateTime FNow;
    std::map<std::string, std::string> FLocal;
    std::map<QString, std::string> FUidOfHref;
    std::set<std::string> FHandled;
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
                         TDateTime now) {
    SyncOutcome outcome;
    // Entries of another collection say nothing about this one.
    if (state.collection != collection) {
        const SyncState fresh{collection, QString(), {}};
        outcome = Round(client, local, fresh, now).Run(QString());
    } else {
        outcome = Round(client, local, state, now).Run(state.syncToken);
    }
    outcome.collection = collection;
    return outcome;
}
