/*
 * Rewrites one task inside the server's iCalendar text, changing the managed parts and leaving the
 * rest. Both texts are parsed into libical trees and the main to-do of each is found; unless both
 * exist and their UIDs match exactly, the result is `ours` unchanged with nothing kept. After that
 * the server's tree is edited in place, properties first, then alarms, zones and the product id,
 * and printed as the new body. Properties and components taken from our tree are cloned, because
 * each tree frees its own contents when the merge returns.
 */
#include "ICalendarServerCopy.h"

#include "ICalendarVocabulary.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>

using namespace ICalendarVocabulary;

namespace {

// What this program writes or clears by leaving out, besides every property our copy has.
constexpr std::string_view ManagedNames[] = {
    "UID",       "DTSTAMP",       "SUMMARY",          "DESCRIPTION", "DTSTART",
    "DUE",       "RRULE",         "STATUS",           "COMPLETED",   "LAST-MODIFIED",
    "DURATION",  "X-MOZ-LASTACK", "X-MOZ-SNOOZE-TIME"};

// libical gives X- properties one shared kind, so their name has to come from the property itself;
// by kind alone they could not be told apart.
std::string NameOf(icalproperty* p) {
    if (icalproperty_isa(p) == ICAL_X_PROPERTY) {
        const char* x = icalproperty_get_x_name(p);
        return x ? x : "";
    }
    const char* name = icalproperty_kind_to_string(icalproperty_isa(p));
    return name ? name : "";
}

// A property with our own prefix counts as managed even when `ours` lacks it, so a value we no
// longer write disappears from the server's copy.
bool Managed(const std::string& name, const std::set<std::string>& ours) {
    if (ours.count(name) || name.starts_with(XPrefix))
        return true;
    // Thunderbird snoozes one occurrence of a series as X-MOZ-SNOOZE-TIME-<its time>.
    if (name.starts_with("X-MOZ-SNOOZE-TIME"))
        return true;
    return std::find(std::begin(ManagedNames), std::end(ManagedNames), name) !=
           std::end(ManagedNames);
}

// The to-do that carries the series (or the single task): the first without RECURRENCE-ID.
icalcomponent* MainTodo(icalcomponent* calendar) {
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT))
        if (!icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            return c;
    return nullptr;
}

// Null when the text does not parse or its root is not a VCALENDAR; the merge then falls back to
// `ours`.
ComponentPtr Parse(const QByteArray& text) {
    ComponentPtr c(icalparser_parse_string(text.constData()));
    if (c && icalcomponent_isa(c.get()) != ICAL_VCALENDAR_COMPONENT)
        c.reset();
    return c;
}

std::string TzidOf(icalcomponent* vtimezone) {
    icalproperty* p = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    const char* id = p ? icalproperty_get_tzid(p) : nullptr;
    return id ? id : "";
}

// The properties are collected before the first call of `each`: libical keeps its iteration
// position inside the component, so a callback that removes properties while walking would disturb
// the walk.
template <typename Each> void EachProperty(icalcomponent* c, Each each) {
    std::vector<icalproperty*> all;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY))
        all.push_back(p);
    for (icalproperty* p : all)
        each(p);
}

template <typename Each> void EachComponent(icalcomponent* c, icalcomponent_kind kind, Each each) {
    std::vector<icalcomponent*> all;
    for (icalcomponent* s = icalcomponent_get_first_component(c, kind); s;
         s = icalcomponent_get_next_component(c, kind))
        all.push_back(s);
    for (icalcomponent* s : all)
        each(s);
}

} // namespace

TServerCopyMerge MergeIntoServerCopy(const QByteArray& serverCopy, const QByteArray& ours) {
    TServerCopyMerge merge{ours, {}};
    ComponentPtr server = Parse(serverCopy);
    ComponentPtr mine = Parse(ours);
    if (!server || !mine)
        return merge;
    icalcomponent* theirTodo = MainTodo(server.get());
    icalcomponent* ourTodo = MainTodo(mine.get());
    if (theirTodo == nullptr || ourTodo == nullptr)
        return merge;
    const char* theirUid = icalcomponent_get_uid(theirTodo);
    const char* ourUid = icalcomponent_get_uid(ourTodo);
    if (theirUid == nullptr || ourUid == nullptr || std::strcmp(theirUid, ourUid) != 0)
        return merge;

    std::set<std::string> ourNames;
    EachProperty(ourTodo, [&](icalproperty* p) { ourNames.insert(NameOf(p)); });
    // Read before the loops below, which replace the server's STATUS with ours; afterwards the two
    // would no longer show a difference. A server copy at COMPLETED with 100 percent against ours
    // at NEEDS-ACTION gives true, and the 100 is dropped. A missing STATUS against NEEDS-ACTION
    // counts as a change too.
    const bool statusChanged = icalcomponent_get_status(ourTodo) != icalcomponent_get_status(theirTodo);
    std::set<std::string> kept;
    EachProperty(theirTodo, [&](icalproperty* p) {
        const std::string name = NameOf(p);
        // A peer's progress belongs with its status: reopened here, it is no longer done.
        if (Managed(name, ourNames) || (statusChanged && name == "PERCENT-COMPLETE")) {
            // Removing only detaches the property; it then belongs to this code and has to be
            // freed here.
            icalcomponent_remove_property(theirTodo, p);
            icalproperty_free(p);
        } else {
            kept.insert(name);
        }
    });
    // Runs after the removal: added earlier, our properties would bear managed names and be taken
    // out with the server's.
    EachProperty(ourTodo, [&](icalproperty* p) {
        icalcomponent_add_property(theirTodo, icalproperty_new_clone(p));
    });
    // The peer's percentage went with its old status above, so a task newly completed here gets
    // 100 in its place.
    if (statusChanged && icalcomponent_get_status(ourTodo) == ICAL_STATUS_COMPLETED)
        icalcomponent_add_property(theirTodo, icalproperty_new_percentcomplete(100));

    // Our alarm is the task's reminder as it rings here; it takes the place of the ones the
    // server holds. Without one of ours, a peer's alarms stay.
    if (icalcomponent_get_first_component(ourTodo, ICAL_VALARM_COMPONENT)) {
        EachComponent(theirTodo, ICAL_VALARM_COMPONENT, [&](icalcomponent* alarm) {
            icalcomponent_remove_component(theirTodo, alarm);
            icalcomponent_free(alarm);
        });
        EachComponent(ourTodo, ICAL_VALARM_COMPONENT, [&](icalcomponent* alarm) {
            icalcomponent_add_component(theirTodo, icalcomponent_new_clone(alarm));
        });
    } else if (icalcomponent_get_first_component(theirTodo, ICAL_VALARM_COMPONENT)) {
        // A component name among property names, so that a note can mention the alarms too.
        kept.insert("VALARM");
    }

    // Zones: ours for the times we wrote; the server's stay for what still names them.
    std::set<std::string> zones;
    EachComponent(server.get(), ICAL_VTIMEZONE_COMPONENT,
                  [&](icalcomponent* zone) { zones.insert(TzidOf(zone)); });
    EachComponent(mine.get(), ICAL_VTIMEZONE_COMPONENT, [&](icalcomponent* zone) {
        // Where both sides define the same TZID the server's definition stays and ours is not
        // added, which keeps each of our zones from doubling one already there.
        if (!zones.count(TzidOf(zone)))
            icalcomponent_add_component(server.get(), icalcomponent_new_clone(zone));
    });
    if (icalproperty* prodid = icalcomponent_get_first_property(mine.get(), ICAL_PRODID_PROPERTY))
        if (icalproperty* theirs =
                icalcomponent_get_first_property(server.get(), ICAL_PRODID_PROPERTY))
            icalproperty_set_prodid(theirs, icalproperty_get_prodid(prodid));
    // Other to-dos stay untouched in the server's tree; however many there are, the set holds this
    // name once.
    EachComponent(server.get(), ICAL_VTODO_COMPONENT, [&](icalcomponent* todo) {
        if (todo != theirTodo)
            kept.insert("RECURRENCE-ID");
    });

    // The _r form returns a string the caller owns. QByteArray copies it, so it can be freed right
    // after.
    char* text = icalcomponent_as_ical_string_r(server.get());
    merge.body = QByteArray(text);
    std::free(text);
    merge.kept.assign(kept.begin(), kept.end());
    return merge;
}
