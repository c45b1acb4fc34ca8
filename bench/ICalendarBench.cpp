// Export and import of 10,000 tasks as iCalendar (medians of 5 repetitions).
#include "BenchTasks.h"
#include "ICalendarMapping.h"

#include "task/DateTime.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>
#include <string>

namespace {

constexpr int TaskCount = 10'000;
const TDateTime Now = EncodeDateTime(2026, 12, 15, 10, 30, 17);

void BM_ExportICalendar(benchmark::State& state) {
    const TaskList tasks = MakeBenchTasks(TaskCount, Now);
    for (auto _ : state) {
        const QByteArray text = ExportICalendar(tasks, Now);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_ImportICalendar(benchmark::State& state) {
    const QByteArray text = ExportICalendar(MakeBenchTasks(TaskCount, Now), Now);
    for (auto _ : state) {
        const TICalendarImport imported = ImportICalendar(
            text, [](const std::string&) { return false; }, Now);
        if (!imported.Ok || imported.Tasks.size() != static_cast<size_t>(TaskCount))
            state.SkipWithError("the import did not give the tasks back");
        benchmark::DoNotOptimize(imported.Tasks.data());
    }
}

// Files of about 1 MB shaped to make an import slow: the worst of them bounds what a calendar
// server or a picked file can cost.
QByteArray HostileFile(int shape) {
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n";
    const QByteArray todo = "BEGIN:VTODO\r\nUID:h\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:h\r\n";
    QByteArray body;
    auto fill = [&](const QByteArray& piece) {
        while (body.size() < 1'000'000)
            body += piece;
    };
    switch (shape) {
    case 0: // one DESCRIPTION of escapes
        body = "DESCRIPTION:";
        fill("\\n\\,\\;");
        body = todo + "DUE:20250610T100000Z\r\n" + body + "\r\nEND:VTODO\r\n";
        break;
    case 1: { // small to-dos
        int i = 0;
        while (body.size() < 1'000'000)
            body += "BEGIN:VTODO\r\nUID:" + QByteArray::number(i++) +
                    "\r\nDUE:20250610T100000Z\r\nEND:VTODO\r\n";
        break;
    }
    case 2: { // every second from 1970, most of it EXDATEs
        body = todo + "DTSTART:19700101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n";
        // every second from just after now: the next occurrence is as far on as they reach
        const QDateTime first(QDate(2026, 12, 15), QTime(9, 30, 18), QTimeZone::utc());
        int s = 0;
        while (body.size() < 1'000'000)
            body +=
                "EXDATE:" + first.addSecs(s++).toString("yyyyMMdd'T'HHmmss'Z'").toLatin1() + "\r\n";
        body += "END:VTODO\r\n";
        break;
    }
    case 3: { // a daily rule from 1900 with RDATEs
        body = todo + "DTSTART:19000101T090000\r\nRRULE:FREQ=DAILY;BYDAY=MO\r\n";
        fill("RDATE:19500101T090000\r\n");
        body += "END:VTODO\r\n";
        break;
    }
    case 4: // many alarms
        body = todo + "DTSTART:20270101T090000Z\r\n";
        fill("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:a\r\nTRIGGER:-PT15M\r\n"
             "REPEAT:3\r\nDURATION:PT5M\r\nEND:VALARM\r\n");
        body += "END:VTODO\r\n";
        break;
    case 5: // many parameters on one property
        body = todo + "DUE";
        fill(";X-P=1");
        body += ":20250610T100000Z\r\nEND:VTODO\r\n";
        break;
    case 6: { // a zone with yearly rules and RDATEs, used by a rule
        body = "BEGIN:VTIMEZONE\r\nTZID:Z\r\nBEGIN:STANDARD\r\nDTSTART:16000101T000000\r\n"
               "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY\r\n";
        int year = 1601;
        while (body.size() < 1'000'000)
            body += "RDATE:" + QByteArray::number(1601 + (year++ % 400)) + "0601T000000\r\n";
        body += "END:STANDARD\r\nEND:VTIMEZONE\r\n" + todo +
                "DTSTART;TZID=Z:19000101T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n"
                "EXDATE;TZID=Z:19000103T090000\r\nEND:VTODO\r\n";
        break;
    }
    case 7: { // overrides of one series
        body = todo + "DTSTART:20250101T090000Z\r\nRRULE:FREQ=DAILY\r\nEND:VTODO\r\n";
        int i = 0;
        while (body.size() < 1'000'000)
            body += "BEGIN:VTODO\r\nUID:h\r\nRECURRENCE-ID:" +
                    QDate(2025, 1, 1).addDays(i++ % 300).toString("yyyyMMdd").toLatin1() +
                    "T090000Z\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n";
        break;
    }
    }
    return head + body + "END:VCALENDAR\r\n";
}

void BM_ImportHostile1MB(benchmark::State& state) {
    const QByteArray text = HostileFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TICalendarImport imported = ImportICalendar(
            text, [](const std::string&) { return false; }, Now);
        benchmark::DoNotOptimize(imported.Tasks.data());
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}

} // namespace

BENCHMARK(BM_ImportHostile1MB)
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportICalendar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ImportICalendar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // A fixed zone with summer time, so the figures do not depend on the machine's.
    setenv("TZ", "Europe/Warsaw", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
