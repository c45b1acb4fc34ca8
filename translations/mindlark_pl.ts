<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>AppearanceMenus</name>
    <message>
        <source>Appearance</source>
        <translation>Wygląd</translation>
    </message>
    <message>
        <source>Appeara&amp;nce</source>
        <translation>W&amp;ygląd</translation>
    </message>
    <message>
        <source>Show as</source>
        <translation>Pokaż jako</translation>
    </message>
    <message>
        <source>&amp;Show as</source>
        <translation>&amp;Pokaż jako</translation>
    </message>
    <message>
        <source>Icons</source>
        <translation>Ikony</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Szczegóły</translation>
    </message>
    <message>
        <source>Small icons</source>
        <translation>Małe ikony</translation>
    </message>
    <message>
        <source>Set background color</source>
        <translation>Ustaw kolor tła</translation>
    </message>
    <message>
        <source>&amp;Background color</source>
        <translation>Kolor &amp;tła</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Domyślnie</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Wybierz...</translation>
    </message>
    <message>
        <source>Font style</source>
        <translation>Czcionka</translation>
    </message>
    <message>
        <source>&amp;Font style</source>
        <translation>&amp;Czcionka</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Domyślnie</translation>
    </message>
    <message>
        <source>&amp;Other...</source>
        <translation>&amp;Wybierz...</translation>
    </message>
    <message>
        <source>Show grid lines</source>
        <translation>Pokaż linie siatki</translation>
    </message>
    <message>
        <source>&amp;Grid lines</source>
        <translation>&amp;Linie siatki</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Położenie</translation>
    </message>
    <message>
        <source>at the top</source>
        <translation>u góry</translation>
    </message>
    <message>
        <source>at the bottom</source>
        <translation>u dołu</translation>
    </message>
    <message>
        <source>on the left</source>
        <translation>po lewej</translation>
    </message>
    <message>
        <source>on the right</source>
        <translation>po prawej</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Wybierz...</translation>
    </message>
</context>
<context>
    <name>AutomaticVersionCheck</name>
    <message>
        <source>Mindlark - newer version</source>
        <translation>Mindlark - nowsza wersja</translation>
    </message>
    <message>
        <source>There is newer version - Mindlark %1.
Do You want to download it now?</source>
        <translation>Jest nowsza wersja - Mindlark %1.
Czy chcesz ją teraz pobrać?</translation>
    </message>
</context>
<context>
    <name>CalendarFiles</name>
    <message>
        <source>Export to iCalendar</source>
        <translation>Eksport do iCalendar</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics)</source>
        <translation>Pliki iCalendar (*.ics)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Nie można zapisać %1: %2</translation>
    </message>
    <message>
        <source>Import from iCalendar</source>
        <translation>Import z iCalendar</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics);;All files (*)</source>
        <translation>Pliki iCalendar (*.ics);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Nie można odczytać %1: %2</translation>
    </message>
    <message>
        <source>The task names could not be saved.
%1
%2</source>
        <translation>Nie udało się zapisać nazw zadań.
%1
%2</translation>
    </message>
    <message>
        <source>Imported %1 task(s).</source>
        <translation>Zaimportowane zadania: %1.</translation>
    </message>
</context>
<context>
    <name>CycleDescription</name>
    <message>
        <source>every %1 minute</source>
        <translation>co %1 minutę</translation>
    </message>
    <message>
        <source>every %1 hour</source>
        <translation>co %1 godzinę</translation>
    </message>
    <message>
        <source>every %1 day</source>
        <translation>co %1 dzień</translation>
    </message>
    <message>
        <source>every %1 week</source>
        <translation>co %1 tydzień</translation>
    </message>
    <message>
        <source>every %1 month</source>
        <translation>co %1 miesiąc</translation>
    </message>
    <message>
        <source>every %1 year</source>
        <translation>co %1 rok</translation>
    </message>
    <message>
        <source>every %1 minutes</source>
        <translation>co %1 min</translation>
    </message>
    <message>
        <source>every %1 hours</source>
        <translation>co %1 godz.</translation>
    </message>
    <message>
        <source>every %1 days</source>
        <translation>co %1 dni</translation>
    </message>
    <message>
        <source>every %1 weeks</source>
        <translation>co %1 tyg.</translation>
    </message>
    <message>
        <source>every %1 months</source>
        <translation>co %1 mies.</translation>
    </message>
    <message>
        <source>every %1 years</source>
        <translation>co %1 lat(a)</translation>
    </message>
    <message>
        <source>every %1</source>
        <translation>co %1</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>ndz</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>pon</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>wt</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>śr</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>czw</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>pt</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sob</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>next to last</source>
        <translation>przedostatniego</translation>
    </message>
    <message>
        <source>last</source>
        <translation>ostatniego</translation>
    </message>
    <message>
        <source>each %1 day of every %2 month</source>
        <translation>każdego %1 dnia co %2 miesiąc</translation>
    </message>
    <message>
        <source>each %1 day of every %2 months</source>
        <translation>każdego %1 dnia co %2 mies.</translation>
    </message>
    <message>
        <source>each %1 day of every %2</source>
        <translation>każdego %1 dnia co %2</translation>
    </message>
    <message>
        <source>on %1 every %2 week</source>
        <translation>w dni %1 co %2 tydzień</translation>
    </message>
    <message>
        <source>on %1 every %2 weeks</source>
        <translation>w dni %1 co %2 tyg.</translation>
    </message>
    <message>
        <source>on %1 every %2</source>
        <translation>w dni %1 co %2</translation>
    </message>
    <message>
        <source> (no weekend)</source>
        <translation> (bez weekendów)</translation>
    </message>
</context>
<context>
    <name>ExitQuestion</name>
    <message>
        <source>Do You really want to exit now?</source>
        <translation>Czy na pewno chcesz teraz zakończyć?</translation>
    </message>
</context>
<context>
    <name>GuardedApplication</name>
    <message>
        <source>Unknown error.</source>
        <translation>Nieznany błąd.</translation>
    </message>
</context>
<context>
    <name>HttpGetter</name>
    <message>
        <source>HTTP status %1</source>
        <translation>kod odpowiedzi HTTP %1</translation>
    </message>
</context>
<context>
    <name>Icons</name>
    <message>
        <source>General</source>
        <translation>Ogólne</translation>
    </message>
    <message>
        <source>Anniversary</source>
        <translation>Rocznica</translation>
    </message>
    <message>
        <source>Finance</source>
        <translation>Finanse</translation>
    </message>
    <message>
        <source>Meeting</source>
        <translation>Spotkanie</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
</context>
<context>
    <name>ListCommands</name>
    <message>
        <source>Are You sure You want to %1 the following task:</source>
        <translation>Czy na pewno chcesz %1 następujące zadanie:</translation>
    </message>
    <message>
        <source>remove (not moving to Trash)</source>
        <translation>usunąć (bez przenoszenia do Kosza)</translation>
    </message>
    <message>
        <source>move to Trash</source>
        <translation>przenieść do Kosza</translation>
    </message>
    <message>
        <source>Are You sure You want to remove from Trash the following task:</source>
        <translation>Czy na pewno chcesz usunąć z Kosza następujące zadanie:</translation>
    </message>
</context>
<context>
    <name>ModuleSpeaker</name>
    <message>
        <source>Speech is not installed with Mindlark (%1).</source>
        <translation>Mowa nie została zainstalowana z programem Mindlark (%1).</translation>
    </message>
</context>
<context>
    <name>ProgramTray</name>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Pokaż</translation>
    </message>
</context>
<context>
    <name>Reminder</name>
    <message>
        <source>I don&apos;t know when to remaind it again...</source>
        <translation>Nie wiem, kiedy przypomnieć ponownie...</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1” nie jest prawidłową liczbą całkowitą</translation>
    </message>
</context>
<context>
    <name>ReminderNotifications</name>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Przyjmij</translation>
    </message>
    <message>
        <source>Postpone %1</source>
        <translation>Odłóż o %1</translation>
    </message>
</context>
<context>
    <name>Scheduler</name>
    <message>
        <source>Task &quot;%1&quot; could not be carried out: %2</source>
        <translation>Nie udało się wykonać zadania „%1”: %2</translation>
    </message>
    <message>
        <source>its command came from a calendar and waits until you allow it in the task editor</source>
        <translation>jego polecenie pochodzi z kalendarza i czeka, aż zezwolisz na nie w edytorze zadania</translation>
    </message>
</context>
<context>
    <name>SecretField</name>
    <message>
        <source>The %1 was not saved: %2</source>
        <translation>Nie zapisano (%1): %2</translation>
    </message>
    <message>
        <source>The password cannot be read: %1</source>
        <translation>Nie można odczytać hasła: %1</translation>
    </message>
</context>
<context>
    <name>SmsSender</name>
    <message>
        <source>The SMTP password cannot be read: %1</source>
        <translation>Nie można odczytać hasła SMTP: %1</translation>
    </message>
</context>
<context>
    <name>SyncService</name>
    <message>
        <source>Sync is paused: the task file could not be read.</source>
        <translation>Synchronizacja wstrzymana: nie udało się odczytać pliku zadań.</translation>
    </message>
    <message>
        <source>Sync failed: %1. Changes are kept and sent when the server answers.</source>
        <translation>Synchronizacja nie powiodła się: %1. Zmiany zostaną zachowane i wysłane, gdy serwer odpowie.</translation>
    </message>
    <message>
        <source>Sync: %1.</source>
        <translation>Synchronizacja: %1.</translation>
    </message>
</context>
<context>
    <name>TBrowseDlg</name>
    <message>
        <source>Select a directory...</source>
        <translation>Wybierz katalog...</translation>
    </message>
</context>
<context>
    <name>TConfirmationF</name>
    <message>
        <source>confirm task &amp;deletion</source>
        <translation>potwierdzaj usuwanie za&amp;dań</translation>
    </message>
    <message>
        <source>confirm application e&amp;xit</source>
        <translation>potwierdzaj zamknięcie pro&amp;gramu</translation>
    </message>
</context>
<context>
    <name>TFrmConfirmDel</name>
    <message>
        <source>Mindlark - Confirm</source>
        <translation>Mindlark - Potwierdzenie</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Tak</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nie</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Wszystkie</translation>
    </message>
    <message>
        <source>N&amp;o to all</source>
        <translation>N&amp;ie dla wszystkich</translation>
    </message>
</context>
<context>
    <name>TMindlarkAboutForm</name>
    <message>
        <source>Mindlark - About...</source>
        <translation>Mindlark - O programie...</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Internet:</source>
        <translation>Internet:</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Web site</source>
        <translation>Strona internetowa</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>Adres e-mail</translation>
    </message>
    <message>
        <source>&quot;Keep in mind: this program doesn&apos;t think insteed of You...&quot;</source>
        <translation>„Pamiętaj: ten program nie myśli za Ciebie...”</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>version %1</source>
        <translation>wersja %1</translation>
    </message>
</context>
<context>
    <name>TMindlarkAddForm</name>
    <message>
        <source>Executable files (*.exe, *.com, *.bat)|*.exe;*.com;*.bat|Documents (*.htm, *.html, *.doc, *.txt, *.xls)|*.htm;*.html;*.doc;*.txt;*.xls|All files (*.*)|*.*</source>
        <translation>Pliki wykonywalne (*.exe, *.com, *.bat)|*.exe;*.com;*.bat|Dokumenty (*.htm, *.html, *.doc, *.txt, *.xls)|*.htm;*.html;*.doc;*.txt;*.xls|Wszystkie pliki (*.*)|*.*</translation>
    </message>
    <message>
        <source>Sound files (*.wav)|*.wav|All files (*.*)|*.*</source>
        <translation>Pliki dźwiękowe (*.wav)|*.wav|Wszystkie pliki (*.*)|*.*</translation>
    </message>
    <message>
        <source>&lt;&lt; None &gt;&gt;</source>
        <translation>&lt;&lt; Brak &gt;&gt;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; nie jest prawidłową liczbą całkowitą</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Ogólne</translation>
    </message>
    <message>
        <source>no &amp;window</source>
        <translation>&amp;bez okna</translation>
    </message>
    <message>
        <source>m&amp;inimize other window(s)</source>
        <translation>&amp;minimalizuj inne okna</translation>
    </message>
    <message>
        <source>Wayland does not let a program minimize the windows of other programs: this has no effect in this session.</source>
        <translation>Wayland nie pozwala programowi minimalizować okien innych programów: w tej sesji to nie działa.</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Nazwa:</translation>
    </message>
    <message>
        <source>&amp;Text:</source>
        <translation>&amp;Treść:</translation>
    </message>
    <message>
        <source>T&amp;ype:</source>
        <translation>T&amp;yp:</translation>
    </message>
    <message>
        <source>Co&amp;mmand</source>
        <translation>&amp;Polecenie</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Polecenie</translation>
    </message>
    <message>
        <source>Choose a command file</source>
        <translation>Wybierz plik polecenia</translation>
    </message>
    <message>
        <source>Shutdown request</source>
        <translation>Zamknięcie systemu</translation>
    </message>
    <message>
        <source>&amp;run minimized</source>
        <translation>u&amp;ruchom zminimalizowane</translation>
    </message>
    <message>
        <source>SMS</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>send SMS a&amp;fter</source>
        <translation>wyślij &amp;SMS po</translation>
    </message>
    <message>
        <source>Minutes to wait before the SMS</source>
        <translation>Minuty oczekiwania przed wysłaniem SMS</translation>
    </message>
    <message>
        <source>min(s) if there is no respond to remaining</source>
        <translation>min., jeśli nie będzie odpowiedzi na przypomnienie</translation>
    </message>
    <message>
        <source>St&amp;art</source>
        <translation>Po&amp;czątek</translation>
    </message>
    <message>
        <source>Start date</source>
        <translation>Data początku</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Godzina początku</translation>
    </message>
    <message>
        <source>&amp;don&apos;t remind when overtime</source>
        <translation>nie przypominaj po c&amp;zasie</translation>
    </message>
    <message>
        <source>&amp;End</source>
        <translation>&amp;Koniec</translation>
    </message>
    <message>
        <source>Use an end date</source>
        <translation>Użyj daty końca</translation>
    </message>
    <message>
        <source>End date</source>
        <translation>Data końca</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Godzina końca</translation>
    </message>
    <message>
        <source>Show in &amp;Hot</source>
        <translation>Pokaż w &amp;Gorących</translation>
    </message>
    <message>
        <source>before activation</source>
        <translation>przed aktywacją</translation>
    </message>
    <message>
        <source>Cycle</source>
        <translation>Cykl</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>&amp;Ustaw</translation>
    </message>
    <message>
        <source>Set cycle</source>
        <translation>Ustaw cykl</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Dźwięk</translation>
    </message>
    <message>
        <source>So&amp;und</source>
        <translation>&amp;Dźwięk</translation>
    </message>
    <message>
        <source>Choose a sound file</source>
        <translation>Wybierz plik dźwiękowy</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anuluj</translation>
    </message>
    <message>
        <source>Shutdown (that&apos;s all)</source>
        <translation>Zamknij system (i tyle)</translation>
    </message>
    <message>
        <source>Shutdown and poweroff</source>
        <translation>Zamknij system i wyłącz zasilanie</translation>
    </message>
    <message>
        <source>Shutdown and restart</source>
        <translation>Zamknij system i uruchom ponownie</translation>
    </message>
    <message>
        <source>Logoff only</source>
        <translation>Tylko wyloguj</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Wymuś</translation>
    </message>
    <message>
        <source>No cycle</source>
        <translation>Bez cyklu</translation>
    </message>
    <message>
        <source>1. every one year</source>
        <translation>1. co rok</translation>
    </message>
    <message>
        <source>2. every three months</source>
        <translation>2. co trzy miesiące</translation>
    </message>
    <message>
        <source>3. every one month</source>
        <translation>3. co miesiąc</translation>
    </message>
    <message>
        <source>4. every one week</source>
        <translation>4. co tydzień</translation>
    </message>
    <message>
        <source>5. everyday</source>
        <translation>5. codziennie</translation>
    </message>
    <message>
        <source>No weekend</source>
        <translation>Bez weekendów</translation>
    </message>
    <message>
        <source>Confirm every cycle</source>
        <translation>Potwierdzaj każdy cykl</translation>
    </message>
    <message>
        <source>Set cycle...</source>
        <translation>Ustaw cykl...</translation>
    </message>
    <message>
        <source>&lt;&lt; Default &gt;&gt;</source>
        <translation>&lt;&lt; Domyślny &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; Favourite &gt;&gt;</source>
        <translation>&lt;&lt; Ulubiony &gt;&gt;</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Wybierz...</translation>
    </message>
    <message>
        <source>Mindlark - </source>
        <translation>Mindlark - </translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Nowe zadanie</translation>
    </message>
    <message>
        <source>Edit task</source>
        <translation>Edycja zadania</translation>
    </message>
    <message>
        <source>I don&apos;t know when to show task as Hot...</source>
        <translation>Nie wiem, kiedy pokazać zadanie w Gorących...</translation>
    </message>
    <message>
        <source>The task names could not be saved.
%1
%2</source>
        <translation>Nie można zapisać nazw zadań.
%1
%2</translation>
    </message>
    <message>
        <source>Shutdown </source>
        <translation>Zamknięcie systemu </translation>
    </message>
    <message>
        <source>Shutdown and power off </source>
        <translation>Zamknięcie systemu i wyłączenie zasilania </translation>
    </message>
    <message>
        <source>Shutdown and restart </source>
        <translation>Zamknięcie systemu i ponowne uruchomienie </translation>
    </message>
    <message>
        <source>Logoff </source>
        <translation>Wylogowanie </translation>
    </message>
    <message>
        <source>(force) </source>
        <translation>(wymuszone) </translation>
    </message>
    <message>
        <source>allow this command to run (it came from a calendar)</source>
        <translation>zezwól na uruchomienie tego polecenia (pochodzi z kalendarza)</translation>
    </message>
    <message>
        <source>Partly checked: as the settings say (Reminders).</source>
        <translation>Częściowo zaznaczone: tak, jak mówią ustawienia (Przypomnienia).</translation>
    </message>
    <message>
        <source>re&amp;peat until answered</source>
        <translation>&amp;powtarzaj do odpowiedzi</translation>
    </message>
    <message>
        <source>speak it a&amp;loud</source>
        <translation>wypowiadaj na &amp;głos</translation>
    </message>
    <message>
        <source>don&apos;t wa&amp;ke the computer for it</source>
        <translation>nie &amp;wybudzaj dla niego komputera</translation>
    </message>
</context>
<context>
    <name>TMindlarkCycleForm</name>
    <message>
        <source>Mindlark - Cycle settings</source>
        <translation>Mindlark - Ustawienia cyklu</translation>
    </message>
    <message>
        <source>Every few weeks on chosen days</source>
        <translation>Co kilka tygodni w wybrane dni</translation>
    </message>
    <message>
        <source>Number of weeks</source>
        <translation>Liczba tygodni</translation>
    </message>
    <message>
        <source>&amp;every</source>
        <translation>&amp;co</translation>
    </message>
    <message>
        <source>week(s) on</source>
        <translation>tydz. w</translation>
    </message>
    <message>
        <source>Days of the week</source>
        <translation>Dni tygodnia</translation>
    </message>
    <message>
        <source>A day of every few months</source>
        <translation>Dzień co kilka miesięcy</translation>
    </message>
    <message>
        <source>Day of the month</source>
        <translation>Dzień miesiąca</translation>
    </message>
    <message>
        <source>e&amp;ach</source>
        <translation>&amp;każdego</translation>
    </message>
    <message>
        <source>Number of months</source>
        <translation>Liczba miesięcy</translation>
    </message>
    <message>
        <source>day e&amp;very</source>
        <translation>&amp;dnia co</translation>
    </message>
    <message>
        <source>month(s)</source>
        <translation>miesiąc(e)</translation>
    </message>
    <message>
        <source>Every few time units</source>
        <translation>Co kilka jednostek czasu</translation>
    </message>
    <message>
        <source>Number of units</source>
        <translation>Liczba jednostek</translation>
    </message>
    <message>
        <source>eve&amp;ry</source>
        <translation>po&amp;wtarzaj co</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Jednostka</translation>
    </message>
    <message>
        <source>activate on &amp;Friday if weekend</source>
        <translation>uaktywnij w &amp;piątek, gdy wypada weekend</translation>
    </message>
    <message>
        <source>confirm each c&amp;ycle</source>
        <translation>potwierdzaj każd&amp;y cykl</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anuluj</translation>
    </message>
    <message>
        <source>&amp;No cycle</source>
        <translation>&amp;Bez cyklu</translation>
    </message>
    <message>
        <source>Weekdays</source>
        <translation>Dni tygodnia do wyboru</translation>
    </message>
    <message>
        <source>Inproper cycle settings!</source>
        <translation>Nieprawidłowe ustawienia cyklu!</translation>
    </message>
    <message>
        <source>minute(s)</source>
        <translation>minut(y)</translation>
    </message>
    <message>
        <source>hour(s)</source>
        <translation>godzin(y)</translation>
    </message>
    <message>
        <source>day(s)</source>
        <translation>dni</translation>
    </message>
    <message>
        <source>week(s)</source>
        <translation>tygodni(e)</translation>
    </message>
    <message>
        <source>year(s)</source>
        <translation>lat(a)</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1.</translation>
    </message>
    <message>
        <source>2nd</source>
        <translation>2.</translation>
    </message>
    <message>
        <source>3rd</source>
        <translation>3.</translation>
    </message>
    <message>
        <source>4th</source>
        <translation>4.</translation>
    </message>
    <message>
        <source>5th</source>
        <translation>5.</translation>
    </message>
    <message>
        <source>6th</source>
        <translation>6.</translation>
    </message>
    <message>
        <source>7th</source>
        <translation>7.</translation>
    </message>
    <message>
        <source>8th</source>
        <translation>8.</translation>
    </message>
    <message>
        <source>9th</source>
        <translation>9.</translation>
    </message>
    <message>
        <source>10th</source>
        <translation>10.</translation>
    </message>
    <message>
        <source>11st</source>
        <translation>11.</translation>
    </message>
    <message>
        <source>12nd</source>
        <translation>12.</translation>
    </message>
    <message>
        <source>13rd</source>
        <translation>13.</translation>
    </message>
    <message>
        <source>14th</source>
        <translation>14.</translation>
    </message>
    <message>
        <source>15th</source>
        <translation>15.</translation>
    </message>
    <message>
        <source>16th</source>
        <translation>16.</translation>
    </message>
    <message>
        <source>17th</source>
        <translation>17.</translation>
    </message>
    <message>
        <source>18th</source>
        <translation>18.</translation>
    </message>
    <message>
        <source>19th</source>
        <translation>19.</translation>
    </message>
    <message>
        <source>20th</source>
        <translation>20.</translation>
    </message>
    <message>
        <source>21st</source>
        <translation>21.</translation>
    </message>
    <message>
        <source>22nd</source>
        <translation>22.</translation>
    </message>
    <message>
        <source>23rd</source>
        <translation>23.</translation>
    </message>
    <message>
        <source>24th</source>
        <translation>24.</translation>
    </message>
    <message>
        <source>25th</source>
        <translation>25.</translation>
    </message>
    <message>
        <source>26th</source>
        <translation>26.</translation>
    </message>
    <message>
        <source>27th</source>
        <translation>27.</translation>
    </message>
    <message>
        <source>28th</source>
        <translation>28.</translation>
    </message>
    <message>
        <source>29th</source>
        <translation>29.</translation>
    </message>
    <message>
        <source>30th</source>
        <translation>30.</translation>
    </message>
    <message>
        <source>31st</source>
        <translation>31.</translation>
    </message>
    <message>
        <source>next to last</source>
        <translation>przedostatniego</translation>
    </message>
    <message>
        <source>last</source>
        <translation>ostatniego</translation>
    </message>
    <message>
        <source>Sundays</source>
        <translation>niedziele</translation>
    </message>
    <message>
        <source>Mondays</source>
        <translation>poniedziałki</translation>
    </message>
    <message>
        <source>Tuesdays</source>
        <translation>wtorki</translation>
    </message>
    <message>
        <source>Wednesdays</source>
        <translation>środy</translation>
    </message>
    <message>
        <source>Thursdays</source>
        <translation>czwartki</translation>
    </message>
    <message>
        <source>Fridays</source>
        <translation>piątki</translation>
    </message>
    <message>
        <source>Saturdays</source>
        <translation>soboty</translation>
    </message>
</context>
<context>
    <name>TMindlarkDownloadForm</name>
    <message>
        <source>Mindlark - Checking for newer version</source>
        <translation>Mindlark - Sprawdzanie nowszej wersji</translation>
    </message>
    <message>
        <source>Press &apos;C&lt;u&gt;h&lt;/u&gt;eck&apos; button...</source>
        <translation>Naciśnij przycisk &apos;&lt;u&gt;S&lt;/u&gt;prawdź&apos;...</translation>
    </message>
    <message>
        <source>Select a directory You want downloaded file to be saved...</source>
        <translation>Wybierz katalog, w którym zapisać pobrany plik...</translation>
    </message>
    <message>
        <source>&amp;Download...</source>
        <translation>&amp;Pobierz...</translation>
    </message>
    <message>
        <source>C&amp;heck</source>
        <translation>&amp;Sprawdź</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Anuluj</translation>
    </message>
    <message>
        <source>version %1 is available</source>
        <translation>dostępna jest wersja %1</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Sprawdzanie...</translation>
    </message>
    <message>
        <source>%1 / %2 byte(s) so far...</source>
        <translation>Dotąd %1 / %2 bajtów...</translation>
    </message>
    <message>
        <source>It is newer version...</source>
        <translation>To nowsza wersja...</translation>
    </message>
    <message>
        <source>...leave it alone.</source>
        <translation>...nie ma potrzeby aktualizacji.</translation>
    </message>
    <message>
        <source>Something wrong...</source>
        <translation>Coś poszło nie tak...</translation>
    </message>
    <message>
        <source>downloading version %1</source>
        <translation>pobieranie wersji %1</translation>
    </message>
    <message>
        <source>Download finished.</source>
        <translation>Pobieranie zakończone.</translation>
    </message>
</context>
<context>
    <name>TMindlarkMainForm</name>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Zakończ</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Exits from Mindlark</source>
        <translation>Kończy pracę programu Mindlark</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Dodaj...</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>Adds new task</source>
        <translation>Dodaje nowe zadanie</translation>
    </message>
    <message>
        <source>&amp;Change...</source>
        <translation>&amp;Zmień...</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Zmień</translation>
    </message>
    <message>
        <source>Opens dialog to change task properties</source>
        <translation>Otwiera okno zmiany właściwości zadania</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Usuń</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Deletes selected task(s)</source>
        <translation>Usuwa zaznaczone zadania</translation>
    </message>
    <message>
        <source>&amp;Undelete</source>
        <translation>&amp;Przywróć</translation>
    </message>
    <message>
        <source>Undelete</source>
        <translation>Przywróć</translation>
    </message>
    <message>
        <source>Undeletes task(s)</source>
        <translation>Przywraca zadania z Kosza</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>Za&amp;trzymaj</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zatrzymaj</translation>
    </message>
    <message>
        <source>Stops selected task</source>
        <translation>Zatrzymuje zaznaczone zadanie</translation>
    </message>
    <message>
        <source>St&amp;art</source>
        <translation>Uru&amp;chom</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Uruchom</translation>
    </message>
    <message>
        <source>Starts ended task</source>
        <translation>Uruchamia zakończone zadanie</translation>
    </message>
    <message>
        <source>S&amp;elect all</source>
        <translation>Zaznacz &amp;wszystko</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Zaznacz wszystko</translation>
    </message>
    <message>
        <source>Selects all tasks</source>
        <translation>Zaznacza wszystkie zadania</translation>
    </message>
    <message>
        <source>Re&amp;verse selection</source>
        <translation>&amp;Odwróć zaznaczenie</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Odwróć</translation>
    </message>
    <message>
        <source>Reverses selection</source>
        <translation>Odwraca zaznaczenie</translation>
    </message>
    <message>
        <source>&amp;Remove from Trash</source>
        <translation>Usuń z &amp;Kosza</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Removes selected task(s) from Trash</source>
        <translation>Usuwa zaznaczone zadania z Kosza</translation>
    </message>
    <message>
        <source>E&amp;mpty Trash</source>
        <translation>Opróż&amp;nij Kosz</translation>
    </message>
    <message>
        <source>Empty Trash</source>
        <translation>Opróżnij Kosz</translation>
    </message>
    <message>
        <source>Removes all tasks from Trash</source>
        <translation>Usuwa wszystkie zadania z Kosza</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Ustawienia...</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Ustawienia...</translation>
    </message>
    <message>
        <source>Opens configuration dialog</source>
        <translation>Otwiera okno ustawień</translation>
    </message>
    <message>
        <source>E&amp;xport to iCalendar...</source>
        <translation>&amp;Eksportuj do iCalendar...</translation>
    </message>
    <message>
        <source>Export to iCalendar...</source>
        <translation>Eksportuj do iCalendar...</translation>
    </message>
    <message>
        <source>Writes the tasks to an iCalendar file</source>
        <translation>Zapisuje zadania do pliku iCalendar</translation>
    </message>
    <message>
        <source>&amp;Import from iCalendar...</source>
        <translation>&amp;Importuj z iCalendar...</translation>
    </message>
    <message>
        <source>Import from iCalendar...</source>
        <translation>Importuj z iCalendar...</translation>
    </message>
    <message>
        <source>Adds the events and to-dos of an iCalendar file as tasks</source>
        <translation>Dodaje wydarzenia i zadania do wykonania z pliku iCalendar jako zadania</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;O programie...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>O programie...</translation>
    </message>
    <message>
        <source>Shows some info</source>
        <translation>Pokazuje informacje o programie</translation>
    </message>
    <message>
        <source>&amp;Get newer version...</source>
        <translation>Pobierz &amp;nowszą wersję...</translation>
    </message>
    <message>
        <source>Version check...</source>
        <translation>Sprawdź wersję...</translation>
    </message>
    <message>
        <source>Opens dialog used to check for newer version</source>
        <translation>Otwiera okno sprawdzania nowszej wersji</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>Copies task into clipboard</source>
        <translation>Kopiuje zadanie do schowka</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Wklej</translation>
    </message>
    <message>
        <source>Pastes task from clipboard</source>
        <translation>Wkleja zadanie ze schowka</translation>
    </message>
    <message>
        <source>Special paste...</source>
        <translation>Wklej specjalnie...</translation>
    </message>
    <message>
        <source>Opens &apos;Add task&apos; window with data from clipboard</source>
        <translation>Otwiera okno „Dodaj zadanie” z danymi ze schowka</translation>
    </message>
    <message>
        <source>single task</source>
        <translation>zadanie jednorazowe</translation>
    </message>
    <message>
        <source>cycle task</source>
        <translation>zadanie cykliczne</translation>
    </message>
    <message>
        <source>finished/stopped task</source>
        <translation>zadanie zakończone/zatrzymane</translation>
    </message>
    <message>
        <source>by Quillon</source>
        <translation>autor: Quillon</translation>
    </message>
</context>
<context>
    <name>TMindlarkSettingsForm</name>
    <message>
        <source>To load Mindlark every time Windows starts.</source>
        <translation>Uruchamia Mindlark przy każdym starcie systemu.</translation>
    </message>
    <message>
        <source>To run Mindlark in minimized state (as tray icon if &apos;minimize to tray&apos; in &apos;Tray&apos; section is checked).</source>
        <translation>Uruchamia Mindlark zminimalizowany (jako ikonę w zasobniku, jeśli w grupie &apos;Zasobnik&apos; zaznaczono &apos;minimalizuj do zasobnika&apos;).</translation>
    </message>
    <message>
        <source>To check if there is newer version available.</source>
        <translation>Sprawdza, czy jest dostępna nowsza wersja.</translation>
    </message>
    <message>
        <source>To show information window depending on settings belove.</source>
        <translation>Pokazuje okno informacyjne zależnie od ustawień poniżej.</translation>
    </message>
    <message>
        <source>To show information window every time Mindlark starts.</source>
        <translation>Pokazuje okno informacyjne przy każdym uruchomieniu Mindlark.</translation>
    </message>
    <message>
        <source>To show information window only on holiday (defined in &apos;info.dat&apos; file).</source>
        <translation>Pokazuje okno informacyjne tylko w święta (określone w pliku &apos;info.dat&apos;).</translation>
    </message>
    <message>
        <source>To prompt user before task deletion.</source>
        <translation>Pyta o zgodę przed usunięciem zadania.</translation>
    </message>
    <message>
        <source>To prompt user before Mindlark shutdown.</source>
        <translation>Pyta o zgodę przed zamknięciem Mindlark.</translation>
    </message>
    <message>
        <source>Country code (e.g. 48 for Poland).</source>
        <translation>Kod kraju (np. 48 dla Polski).</translation>
    </message>
    <message>
        <source>Your mobile phone number - please do use only Your own number and don&apos;t disturb other people with Your tasks.</source>
        <translation>Twój numer telefonu komórkowego - używaj tylko własnego numeru i nie niepokój innych swoimi zadaniami.</translation>
    </message>
    <message>
        <source>Gateway e-mail -&gt; SMS used to send SMS (as You can notice - there can be some delay before SMS will reach You).</source>
        <translation>Bramka e-mail -&gt; SMS używana do wysyłania SMS (jak zauważysz, SMS może dotrzeć z pewnym opóźnieniem).</translation>
    </message>
    <message>
        <source>To send e-mail using SMTP (if checked You&apos;re pleased to fulfill fileds below).</source>
        <translation>Wysyła e-mail przez SMTP (po zaznaczeniu wypełnij pola poniżej).</translation>
    </message>
    <message>
        <source>SMTP server IP.</source>
        <translation>Adres IP serwera SMTP.</translation>
    </message>
    <message>
        <source>SMTP server port (if You don&apos;t know, try 25).</source>
        <translation>Port serwera SMTP (jeśli nie wiesz, spróbuj 25).</translation>
    </message>
    <message>
        <source>User identificator (some servers need this for sending e-mails).</source>
        <translation>Identyfikator użytkownika (niektóre serwery wymagają go do wysyłania poczty).</translation>
    </message>
    <message>
        <source>Sender e-mail address of the SMS mail (if empty, Your login name at this computer is used).</source>
        <translation>Adres e-mail nadawcy wiadomości z SMS (jeśli pusty, używana jest Twoja nazwa logowania na tym komputerze).</translation>
    </message>
    <message>
        <source>To display additional information in tray icon tooltip like: task name and activation time.</source>
        <translation>Pokazuje w podpowiedzi ikony w zasobniku dodatkowe informacje, np. nazwę zadania i czas aktywacji.</translation>
    </message>
    <message>
        <source>To place Mindlark into tray after minimalization (application disappears from taskbar and &apos;exists&apos; as tray icon).</source>
        <translation>Po zminimalizowaniu umieszcza Mindlark w zasobniku (program znika z paska zadań i &apos;istnieje&apos; jako ikona w zasobniku).</translation>
    </message>
    <message>
        <source>To animate tray icon if there is new task in Hot tab (it can be useful knowing about task which activation time is comming).</source>
        <translation>Animuje ikonę w zasobniku, gdy na karcie Gorące jest nowe zadanie (przydaje się, by wiedzieć o zbliżającej się aktywacji zadania).</translation>
    </message>
    <message>
        <source>If You close Mindlark it will be hidden and available via tray icon.</source>
        <translation>Zamknięty Mindlark zostanie ukryty i będzie dostępny przez ikonę w zasobniku.</translation>
    </message>
    <message>
        <source>To animate windows when their (dis)appear.</source>
        <translation>Animuje okna, gdy się pojawiają i znikają.</translation>
    </message>
    <message>
        <source>To automatically move finished task to Trash.</source>
        <translation>Automatycznie przenosi zakończone zadania do Kosza.</translation>
    </message>
    <message>
        <source>Favourite sound, that will play if You chose &lt;&lt; Fovourite &gt;&gt; when defining/changing task.</source>
        <translation>Ulubiony dźwięk, odtwarzany, gdy przy tworzeniu lub zmianie zadania wybierzesz &lt;&lt; Ulubiony &gt;&gt;.</translation>
    </message>
    <message>
        <source>Default task period (when task is defined its period will be automatically calculated).</source>
        <translation>Domyślny okres zadania (przy tworzeniu zadania jego okres zostanie obliczony automatycznie).</translation>
    </message>
    <message>
        <source>How a reminder shows: its window, a notification of the desktop, or both.</source>
        <translation>Jak pokazuje się przypomnienie: we własnym oknie, jako powiadomienie pulpitu lub na oba sposoby.</translation>
    </message>
    <message>
        <source>To keep the tasks of every computer in step through a calendar server (CalDAV).</source>
        <translation>Utrzymuje zgodność zadań na wszystkich komputerach przez serwer kalendarza (CalDAV).</translation>
    </message>
    <message>
        <source>Address of the calendar (collection) on the server that holds the tasks.</source>
        <translation>Adres kalendarza (kolekcji) na serwerze, w którym są zadania.</translation>
    </message>
    <message>
        <source>User name on the calendar server (empty if the server asks for none).</source>
        <translation>Nazwa użytkownika na serwerze kalendarza (pusta, jeśli serwer jej nie wymaga).</translation>
    </message>
    <message>
        <source>Password on the calendar server; it is kept in the desktop&apos;s password store.</source>
        <translation>Hasło do serwera kalendarza; jest przechowywane w magazynie haseł pulpitu.</translation>
    </message>
    <message>
        <source>To allow plain http to another computer: the tasks and the password then go unencrypted.</source>
        <translation>Zezwala na zwykłe http do innego komputera: zadania i hasło są wtedy przesyłane bez szyfrowania.</translation>
    </message>
    <message>
        <source>Certificate authority file (PEM) for a server whose certificate the system does not know; empty for the system&apos;s certificates only.</source>
        <translation>Plik urzędu certyfikacji (PEM) dla serwera, którego certyfikatu system nie zna; pusty, aby ufać tylko certyfikatom systemu.</translation>
    </message>
    <message>
        <source>SHA-256 digest of the server&apos;s own certificate, to trust that certificate alone (a failed sync shows the digest of the certificate it met).</source>
        <translation>Skrót SHA-256 własnego certyfikatu serwera, aby ufać tylko temu certyfikatowi (nieudana synchronizacja pokazuje skrót napotkanego certyfikatu).</translation>
    </message>
    <message>
        <source>Mindlark - Settings</source>
        <translation>Mindlark - Ustawienia</translation>
    </message>
    <message>
        <source>Star&amp;tup</source>
        <translation>&amp;Uruchamianie</translation>
    </message>
    <message>
        <source>Co&amp;nfirmation</source>
        <translation>&amp;Potwierdzenia</translation>
    </message>
    <message>
        <source>S&amp;MS</source>
        <translation>&amp;SMS</translation>
    </message>
    <message>
        <source>Tra&amp;y</source>
        <translation>&amp;Zasobnik</translation>
    </message>
    <message>
        <source>Ot&amp;hers</source>
        <translation>&amp;Inne</translation>
    </message>
    <message>
        <source>Syn&amp;c</source>
        <translation>Sy&amp;nchronizacja</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>Zas&amp;tosuj</translation>
    </message>
    <message>
        <source>How many minutes a reminder nobody answers waits before it asks again.</source>
        <translation>Ile minut przypomnienie, na które nikt nie odpowiada, czeka, zanim przypomni ponownie.</translation>
    </message>
    <message>
        <source>To play the task&apos;s sound again each time (a task can choose otherwise in its editor).</source>
        <translation>Odtwarza dźwięk zadania ponownie za każdym razem (zadanie może wybrać inaczej w swoim edytorze).</translation>
    </message>
    <message>
        <source>To read the task&apos;s name and text aloud when it falls due and each time again (a task can choose otherwise in its editor).</source>
        <translation>Odczytuje na głos nazwę i treść zadania, gdy nadejdzie jego termin, i za każdym kolejnym razem (zadanie może wybrać inaczej w swoim edytorze).</translation>
    </message>
    <message>
        <source>To show a reminder&apos;s notification again when it was closed without an answer.</source>
        <translation>Pokazuje ponownie powiadomienie przypomnienia, które zamknięto bez odpowiedzi.</translation>
    </message>
    <message>
        <source>&amp;Reminders</source>
        <translation>P&amp;rzypomnienia</translation>
    </message>
    <message>
        <source>To wake the computer from sleep when a reminder is due.</source>
        <translation>Aby wybudzić komputer z uśpienia, gdy nadchodzi czas przypomnienia.</translation>
    </message>
</context>
<context>
    <name>TMsgFrm</name>
    <message>
        <source>Do You remember...</source>
        <translation>Czy pamiętasz...</translation>
    </message>
    <message>
        <source>%1 (start: %2) %3</source>
        <translation>%1 (początek: %2) %3</translation>
    </message>
    <message>
        <source>Task text</source>
        <translation>Treść zadania</translation>
    </message>
    <message>
        <source>Remind me &amp;again after</source>
        <translation>Przypomnij &amp;ponownie za</translation>
    </message>
    <message>
        <source>Określa na jaki czas zadanie ma zostać odroczone.</source>
        <translation>Określa, na jaki czas zadanie ma zostać odroczone.</translation>
    </message>
    <message>
        <source>&amp;remember</source>
        <translation>&amp;zapamiętaj</translation>
    </message>
    <message>
        <source>Zaznacz, jeśli chcesz, by podczas następnego pojawienia się
okna z przypomieniem tego zadania automatycznie wpisany
był taki sam czas odroczenia.</source>
        <translation>Zaznacz, jeśli chcesz, by podczas następnego pojawienia się
okna z przypomnieniem tego zadania automatycznie wpisany
był taki sam czas odroczenia.</translation>
    </message>
    <message>
        <source>&amp;Edit task...</source>
        <translation>&amp;Edytuj zadanie...</translation>
    </message>
    <message>
        <source>En&amp;d this task</source>
        <translation>&amp;Zakończ to zadanie</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Zamyka to okno.</source>
        <translation>Zamyka to okno.</translation>
    </message>
    <message>
        <source>Postponement</source>
        <translation>Odroczenie</translation>
    </message>
</context>
<context>
    <name>TOthersF</name>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Sound files (*.wav)
All files (*)</source>
        <translation>Pliki dźwiękowe (*.wav)
Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>animated &amp;windows</source>
        <translation>&amp;animowane okna</translation>
    </message>
    <message>
        <source>move finished task to Tra&amp;sh</source>
        <translation>przenoś zakończone zadania do &amp;Kosza</translation>
    </message>
    <message>
        <source>favourite s&amp;ound</source>
        <translation>ulubiony &amp;dźwięk</translation>
    </message>
    <message>
        <source>Favourite sound</source>
        <translation>Ulubiony dźwięk</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Przeglądaj...</translation>
    </message>
    <message>
        <source>default task &amp;period:</source>
        <translation>domyślny &amp;okres zadania:</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Okno</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>Powiadomienie</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Oba</translation>
    </message>
    <message>
        <source>Show &amp;reminders as</source>
        <translation>Pokazuj przypo&amp;mnienia jako</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; nie jest prawidłową liczbą całkowitą</translation>
    </message>
    <message>
        <source>I can not recognize default task pariod - set to uncontinous.</source>
        <translation>Nie rozpoznaję domyślnego okresu zadania - ustawiono bezterminowy.</translation>
    </message>
    <message>
        <source>Wake the computer for reminders</source>
        <translation>Wybudzaj komputer na przypomnienia</translation>
    </message>
    <message>
        <source>Waking is not available on this computer.</source>
        <translation>Wybudzanie nie jest tu dostępne.</translation>
    </message>
</context>
<context>
    <name>TRemindersF</name>
    <message>
        <source>Ask again every (&amp;minutes):</source>
        <translation>Przypominaj ponownie co (&amp;minuty):</translation>
    </message>
    <message>
        <source>play its s&amp;ound again</source>
        <translation>odtwarzaj ponownie jego &amp;dźwięk</translation>
    </message>
    <message>
        <source>s&amp;peak its name and text</source>
        <translation>&amp;wypowiadaj jego nazwę i treść</translation>
    </message>
    <message>
        <source>show a dismissed &amp;notification again</source>
        <translation>pokazuj ponownie zamknięte &amp;powiadomienie</translation>
    </message>
    <message>
        <source>Reminders cannot be spoken: this copy of Mindlark has no speech.</source>
        <translation>Przypomnienia nie mogą być wypowiadane: ta kopia programu Mindlark nie ma mowy.</translation>
    </message>
</context>
<context>
    <name>TSettingsFrame</name>
    <message>
        <source>Cannot write the setting &quot;%1\%2&quot; to &quot;%3&quot;.</source>
        <translation>Nie można zapisać ustawienia &quot;%1\%2&quot; w &quot;%3&quot;.</translation>
    </message>
</context>
<context>
    <name>TSmsF</name>
    <message>
        <source>Country code</source>
        <translation>Kod kraju</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>Numer telefonu</translation>
    </message>
    <message>
        <source>use &amp;SMTP</source>
        <translation>użyj S&amp;MTP</translation>
    </message>
    <message>
        <source>SMTP password</source>
        <translation>hasło SMTP</translation>
    </message>
    <message>
        <source>ser&amp;ver IP:</source>
        <translation>IP ser&amp;wera:</translation>
    </message>
    <message>
        <source>p&amp;ort:</source>
        <translation>p&amp;ort:</translation>
    </message>
    <message>
        <source>&amp;user:</source>
        <translation>identyfi&amp;kator:</translation>
    </message>
    <message>
        <source>&amp;login:</source>
        <translation>&amp;login:</translation>
    </message>
    <message>
        <source>pass&amp;word:</source>
        <translation>&amp;hasło:</translation>
    </message>
    <message>
        <source>&amp;phone:</source>
        <translation>tele&amp;fon:</translation>
    </message>
    <message>
        <source>&amp;gateway:</source>
        <translation>&amp;bramka:</translation>
    </message>
    <message>
        <source>s&amp;ender:</source>
        <translation>na&amp;dawca:</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Nie można otworzyć pliku &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid SMTP server: give a host name such as smtp.example.com or an IP address such as 192.168.0.1.</source>
        <translation>&apos;%1&apos; nie jest prawidłowym serwerem SMTP: podaj nazwę hosta, np. smtp.example.com, lub adres IP, np. 192.168.0.1.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid SMTP port: give a number from 1 to 65535.</source>
        <translation>&apos;%1&apos; nie jest prawidłowym portem SMTP: podaj liczbę od 1 do 65535.</translation>
    </message>
</context>
<context>
    <name>TStartupF</name>
    <message>
        <source>&amp;load on Windows startup</source>
        <translation>&amp;wczytuj przy starcie systemu</translation>
    </message>
    <message>
        <source>&amp;run minimized</source>
        <translation>uruchamiaj z&amp;minimalizowany</translation>
    </message>
    <message>
        <source>check for ne&amp;wer version</source>
        <translation>sprawdzaj, czy jest nowsza w&amp;ersja</translation>
    </message>
    <message>
        <source>show information dialog</source>
        <translation>pokazuj okno informacyjne</translation>
    </message>
    <message>
        <source>always</source>
        <translation>zawsze</translation>
    </message>
    <message>
        <source>when holiday</source>
        <translation>w święta</translation>
    </message>
</context>
<context>
    <name>TSyncF</name>
    <message>
        <source>&amp;sync with a calendar server</source>
        <translation>synchronizuj z serwerem &amp;kalendarza</translation>
    </message>
    <message>
        <source>sync password</source>
        <translation>hasło synchronizacji</translation>
    </message>
    <message>
        <source>allow &amp;unencrypted (http)</source>
        <translation>zezwól na połączenie &amp;bez szyfrowania (http)</translation>
    </message>
    <message>
        <source>the system&apos;s certificates</source>
        <translation>certyfikaty systemu</translation>
    </message>
    <message>
        <source>CA f&amp;ile:</source>
        <translation>p&amp;lik CA:</translation>
    </message>
    <message>
        <source>certificate&apos;s SHA-256 &amp;fingerprint:</source>
        <translation>&amp;odcisk SHA-256 certyfikatu:</translation>
    </message>
    <message>
        <source>a&amp;ddress:</source>
        <translation>&amp;adres:</translation>
    </message>
    <message>
        <source>us&amp;er:</source>
        <translation>uż&amp;ytkownik:</translation>
    </message>
    <message>
        <source>&amp;password:</source>
        <translation>&amp;hasło:</translation>
    </message>
    <message>
        <source>no address is given</source>
        <translation>nie podano adresu</translation>
    </message>
    <message>
        <source>Sync cannot use this calendar: %1.</source>
        <translation>Synchronizacja nie może użyć tego kalendarza: %1.</translation>
    </message>
</context>
<context>
    <name>TTrayF</name>
    <message>
        <source>&amp;enhanced tray tooltip</source>
        <translation>&amp;rozszerzona podpowiedź ikony w zasobniku</translation>
    </message>
    <message>
        <source>m&amp;inimize to tray</source>
        <translation>&amp;minimalizuj do zasobnika</translation>
    </message>
    <message>
        <source>&amp;flashing tray icon</source>
        <translation>migająca i&amp;kona w zasobniku</translation>
    </message>
    <message>
        <source>hide to tray on window close</source>
        <translation>ukrywaj w zasobniku przy zamknięciu okna</translation>
    </message>
</context>
<context>
    <name>TaskCommands</name>
    <message>
        <source>%1: its command came from a calendar and runs only after you allow it in the task editor</source>
        <translation>%1: polecenie pochodzi z kalendarza i zostanie uruchomione dopiero, gdy zezwolisz na nie w edytorze zadania</translation>
    </message>
</context>
<context>
    <name>TaskListModel</name>
    <message>
        <source>· uncontinous ·</source>
        <translation>· bezterminowo ·</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nazwa</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Początek</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Koniec</translation>
    </message>
    <message>
        <source>Activation</source>
        <translation>Aktywacja</translation>
    </message>
    <message>
        <source>Cycle</source>
        <translation>Cykl</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>repeating</source>
        <translation>powtarzane</translation>
    </message>
    <message>
        <source>single</source>
        <translation>jednorazowe</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>zakończone</translation>
    </message>
</context>
<context>
    <name>TaskLists</name>
    <message>
        <source>Hot</source>
        <translation>Gorące</translation>
    </message>
    <message>
        <source>Hot tasks</source>
        <translation>Gorące zadania</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Wszystkie</translation>
    </message>
    <message>
        <source>All tasks</source>
        <translation>Wszystkie zadania</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Kosz</translation>
    </message>
    <message>
        <source>Tasks in the Trash</source>
        <translation>Zadania w Koszu</translation>
    </message>
    <message>
        <source>Task lists</source>
        <translation>Listy zadań</translation>
    </message>
</context>
<context>
    <name>TextToSpeechSpeaker</name>
    <message>
        <source>No speech service is installed: reminders cannot be spoken.</source>
        <translation>Nie zainstalowano usługi mowy: przypomnienia nie mogą być wypowiadane.</translation>
    </message>
    <message>
        <source>The speech service does not answer: reminders cannot be spoken (%1).</source>
        <translation>Usługa mowy nie odpowiada: przypomnienia nie mogą być wypowiadane (%1).</translation>
    </message>
</context>
<context>
    <name>TrayProgram</name>
    <message>
        <source>Tasks loading ERROR.
%1
%2

Changes will be saved to %3, so that the task file is not overwritten.</source>
        <translation>BŁĄD wczytywania zadań.
%1
%2

Zmiany będą zapisywane do %3, aby nie nadpisać pliku zadań.</translation>
    </message>
    <message>
        <source>Tasks saving ERROR.</source>
        <translation>BŁĄD zapisu zadań.</translation>
    </message>
</context>
<context>
    <name>TrayStatus</name>
    <message>
        <source>The tasks of an earlier run that could not be saved are in %1.</source>
        <translation>Zadania z poprzedniego uruchomienia, których nie udało się zapisać, są w %1.</translation>
    </message>
    <message>
        <source>Changes are saved to %1</source>
        <translation>Zmiany są zapisywane do %1</translation>
    </message>
    <message>
        <source>1 reminder fell due while Mindlark was not running (since %1)</source>
        <translation>1 przypomnienie przypadło, gdy Mindlark nie działał (od %1)</translation>
    </message>
    <message numerus="yes">
        <source>%n reminders fell due while Mindlark was not running (since %1)</source>
        <translation>
            <numerusform>%n przypomnienie przypadło, gdy Mindlark nie działał (od %1)</numerusform>
            <numerusform>%n przypomnienia przypadły, gdy Mindlark nie działał (od %1)</numerusform>
            <numerusform>%n przypomnień przypadło, gdy Mindlark nie działał (od %1)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TrayTooltip</name>
    <message>
        <source>(today)</source>
        <translation>(dziś)</translation>
    </message>
    <message>
        <source>(tomorrow)</source>
        <translation>(jutro)</translation>
    </message>
    <message>
        <source>(after tomorrow)</source>
        <translation>(pojutrze)</translation>
    </message>
</context>
</TS>
