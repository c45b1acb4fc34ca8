<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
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
    <name>HttpGetter</name>
    <message>
        <source>HTTP status %1</source>
        <translation>Stan HTTP %1</translation>
    </message>
</context>
<context>
    <name>MainWindowAppearance</name>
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
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Pokaż</translation>
    </message>
    <message>
        <source>The tasks of an earlier run that could not be saved are in %1.</source>
        <translation>Zadania z poprzedniego uruchomienia, których nie udało się zapisać, są w %1.</translation>
    </message>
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
    <message>
        <source>Changes are saved to %1</source>
        <translation>Zmiany są zapisywane do %1</translation>
    </message>
    <message>
        <source>Do You really want to exit now?</source>
        <translation>Czy na pewno chcesz teraz zakończyć?</translation>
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
        <source>I don&apos;t know when to remaind it again...</source>
        <translation>Nie wiem, kiedy przypomnieć ponownie...</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1” nie jest prawidłową liczbą całkowitą</translation>
    </message>
    <message>
        <source>The SMTP password cannot be read: %1</source>
        <translation>Nie można odczytać hasła SMTP: %1</translation>
    </message>
    <message>
        <source>Postponement</source>
        <translation>Odroczenie</translation>
    </message>
</context>
<context>
    <name>TaskCommands</name>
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
