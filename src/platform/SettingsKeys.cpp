/*
 * Builds the constant table that ties a setting's place in the store to its type and its default.
 * Small constexpr builders fill in the flags, so a key definition states only its group, its name
 * and, where needed, a default. Nothing here touches the store: SettingsStore takes a key, turns
 * its subkey and name into a path and falls back on its default. Code that has a band or column
 * number instead of a key gets one from the lookup functions, and AllSettingKeys gathers keys into
 * one vector on its first call.
 */
#include "SettingsKeys.h"

#include <stdexcept>

namespace {

// The fields are filled by position, so the order must follow SettingKey. The empty braces are the
// unused text default; `ini` false makes WriteRegInteger store a real integer.
constexpr SettingKey Integer(std::string_view subkey, std::string_view name, int def) {
    return {subkey, name, SettingType::Integer, false, {}, def, true};
}

// With `def` left out the default is empty text, yet hasDefault stays true: empty is then a proper
// value for the key, not a sign that nothing is known.
constexpr SettingKey String(std::string_view subkey, std::string_view name,
                            std::string_view def = {}) {
    return {subkey, name, SettingType::String, false, def, 0, true};
}

// The type is still Integer, so readers get a number, but `ini` makes WriteRegInteger store
// decimal text: 3 goes out as "3".
constexpr SettingKey IniInteger(std::string_view subkey, std::string_view name, int def) {
    return {subkey, name, SettingType::Integer, true, {}, def, true};
}

constexpr SettingKey IniString(std::string_view subkey, std::string_view name,
                               std::string_view def) {
    return {subkey, name, SettingType::String, true, def, 0, true};
}

// SettingsStore does not look at hasDefault and gives "" for a missing value, so a caller that
// must keep what it has should check the flag itself.
constexpr SettingKey IniStringWithoutDefault(std::string_view subkey, std::string_view name) {
    return {subkey, name, SettingType::String, true, {}, 0, false};
}

// Passing the same subkey to each key keeps a list's values together. Captions must number five:
// more do not compile, and fewer leave empty names at the end.
constexpr ListKeys List(std::string_view subkey, std::array<std::string_view, 5> captions) {
    return {subkey,
            IniInteger(subkey, "Style", 3),
            IniInteger(subkey, "Grid lines", 1),
            IniString(subkey, "BgColor", "clWindow"),
            IniInteger(subkey, "DefFont", 1),
            IniStringWithoutDefault(subkey, "Font"),
            captions};
}

constexpr int DefaultColumnWidth = 100;

} // namespace

namespace Keys {

// constinit makes the compiler reject a key that needs code at startup. The keys are therefore
// ready before any dynamic initialisation, and static objects in other files can use them.
constinit const SettingKey LoadOnStartup = Integer(StartupGroup, "LoadOnStartup", 0);
constinit const SettingKey RunMinimized = Integer(StartupGroup, "RunMinimized", 0);
constinit const SettingKey CheckForNewerVersion = Integer(StartupGroup, "CheckForNewerVersion", 0);
constinit const SettingKey ShowInfoWnd = Integer(StartupGroup, "ShowInfoWnd", 0);
constinit const SettingKey ShowInfoWndOnHoliday = Integer(StartupGroup, "ShowInfoWndOnHoliday", 0);

constinit const SettingKey ConfirmDelete = Integer(ConfirmationGroup, "ConfirmDelete", 0);
constinit const SettingKey ConfirmExit = Integer(ConfirmationGroup, "ConfirmExit", 0);

constinit const SettingKey CountryCode = String(SMSGroup, "CountryCode");
constinit const SettingKey PhoneNumber = String(SMSGroup, "PhoneNumber");
constinit const SettingKey SMSGateway = String(SMSGroup, "SMSGateway");
constinit const SettingKey UseSMTP = Integer(SMSGroup, "UseSMTP", 0);
constinit const SettingKey ServerIP = String(SMSGroup, "ServerIP");
// Kept as text, so write it with WriteRegString. In a store that keeps types, an integer written
// here would read back through ReadRegString as the default "".
constinit const SettingKey Port = String(SMSGroup, "Port");
constinit const SettingKey UserID = String(SMSGroup, "UserID");
constinit const SettingKey SMSAddress = String(SMSGroup, "SMSAddress");
constinit const SettingKey SenderAddress = String(SMSGroup, "SenderAddress");
constinit const SettingKey SmtpUser = String(SMSGroup, "SmtpUser");

constinit const SettingKey EnhancedTooltip = Integer(TrayGroup, "EnhancedTooltip", 0);
constinit const SettingKey MinimizeToTray = Integer(TrayGroup, "MinimizeToTray", 0);
constinit const SettingKey FlashingTrayIcon = Integer(TrayGroup, "FlashingTrayIcon", 0);
constinit const SettingKey HideToTrayOnClose = Integer(TrayGroup, "HideToTrayOnClose", 0);

constinit const SettingKey AnimatedWindows = Integer(OthersGroup, "AnimatedWindows", 0);
constinit const SettingKey MoveFinishedToTrash = Integer(OthersGroup, "MoveFinishedToTrash", 0);
constinit const SettingKey FavouriteSound = String(OthersGroup, "FavouriteSound");
constinit const SettingKey DefTaskPeriod = String(OthersGroup, "DefTaskPeriod");
// The default lies outside the real choices because 0 is one of them; a default of 0 could not be
// told from a stored choice.
constinit const SettingKey ShowRemindersAs = Integer(OthersGroup, "ShowRemindersAs", -1);
constinit const SettingKey NotificationPostponement =
    String(OthersGroup, "NotificationPostponement", "10 minutes");
constinit const SettingKey WakeForReminders = Integer(OthersGroup, "WakeForReminders", 1);

constinit const SettingKey SyncEnabled = Integer(SyncGroup, "Enabled", 0);
constinit const SettingKey SyncURL = String(SyncGroup, "URL");
constinit const SettingKey SyncUser = String(SyncGroup, "User");
constinit const SettingKey SyncAllowUnencrypted = Integer(SyncGroup, "AllowUnencrypted", 0);
constinit const SettingKey SyncRoundLimit = Integer(SyncGroup, "RoundLimit", 240);
constinit const SettingKey SyncCaFile = String(SyncGroup, "CaFile");
constinit const SettingKey SyncCertificateSha256 = String(SyncGroup, "CertificateSha256");

constinit const SettingKey RepeatMinutes = Integer(RemindersGroup, "RepeatMinutes", 5);
constinit const SettingKey RepeatSound = Integer(RemindersGroup, "RepeatSound", 0);
constinit const SettingKey SpeakReminders = Integer(RemindersGroup, "SpeakReminders", 0);
constinit const SettingKey NotificationReturns = Integer(RemindersGroup, "NotificationReturns", 1);

constinit const SettingKey LastGroup = Integer(SettingsKey, "LastGroup", 0);

constinit const SettingKey SoundRecentDir = String(MainKey, "SoundRecentDir");
constinit const SettingKey DownloadRecentInitialDir = String(MainKey, "DownloadRecentInitialDir");

constinit const SettingKey CommandRecentDir = String(CommonKey, "CommandRecentDir");
constinit const SettingKey ActivePage = IniString(CommonKey, "ActivePage", "All");
constinit const SettingKey TabsPos = IniInteger(CommonKey, "TabsPos", 2);
constinit const SettingKey DefTabsFont = IniInteger(CommonKey, "DefTabsFont", 1);
constinit const SettingKey TabsFont = IniStringWithoutDefault(CommonKey, "TabsFont");
// The number in the key is the band's position and the value is the caption of the bar in it, so
// moving a bar changes values, not keys.
constinit const SettingKey Band0 = String(CommonKey, "Band0", "Task");
constinit const SettingKey Band1 = String(CommonKey, "Band1", "Clipboard");
constinit const SettingKey Band2 = String(CommonKey, "Band2", "Others");
// Stored as real integers, unlike the column widths of the lists, which are kept as text.
constinit const SettingKey Band0Width = Integer(CommonKey, "Band0Width", 128);
constinit const SettingKey Band1Width = Integer(CommonKey, "Band1Width", 73);
constinit const SettingKey Band2Width = Integer(CommonKey, "Band2Width", 403);
constinit const SettingKey Band0NewLine = Integer(CommonKey, "Band0NewLine", 0);
constinit const SettingKey Band1NewLine = Integer(CommonKey, "Band1NewLine", 0);
constinit const SettingKey Band2NewLine = Integer(CommonKey, "Band2NewLine", 0);
// Spelled out because no builder gives this mix: text without the `ini` flag and without a
// default.
constinit const SettingKey MainWindow = {CommonKey, "MainWindow", SettingType::String, false, {},
                                         0,         false};

// The captions double as value names in the store, so changing one here leaves widths saved under
// the old caption unread.
constinit const ListKeys HotList =
    List("Common\\Hot", {"Name", "Start", "Stop", "Activation", "Cycle"});
constinit const ListKeys AllList =
    List("Common\\All", {"Name", "Start", "Stop", "Activation", "Cycle"});
// The fourth column differs from the other two lists: index 3 means "Text" here and "Activation"
// there.
constinit const ListKeys TrashList =
    List("Common\\Trash", {"Name", "Start", "Stop", "Text", "Cycle"});

namespace {

// Returns one of its own arguments by reference, so callers must pass objects that outlive the
// call, as the namespace-level keys do; a temporary would dangle.
const SettingKey& PickBand(int band, const SettingKey& k0, const SettingKey& k1,
                           const SettingKey& k2) {
    switch (band) {
    case 0:
        return k0;
    case 1:
        return k1;
    case 2:
        return k2;
    }
    // Reached for any band outside 0 to 2, such as -1 or 3.
    throw std::out_of_range("band index");
}

} // namespace

const SettingKey& BandKey(int band) {
    return PickBand(band, Band0, Band1, Band2);
}

const SettingKey& BandWidthKey(int band) {
    return PickBand(band, Band0Width, Band1Width, Band2Width);
}

const SettingKey& BandNewLineKey(int band) {
    return PickBand(band, Band0NewLine, Band1NewLine, Band2NewLine);
}

// Returned by value, since no stored key exists for a column. Column 3 of TrashList gives subkey
// "Common\\Trash", name "Text" and default 100; a column of 5 or more makes at() throw
// std::out_of_range.
SettingKey ColumnWidthKey(const ListKeys& list, std::size_t column) {
    return IniInteger(list.subkey, list.ColumnCaptions.at(column), DefaultColumnWidth);
}

// The vector is built once, on the first call, and later calls return the same one; the language
// makes concurrent first calls wait for it.
const std::vector<SettingKey>& AllSettingKeys() {
    static const std::vector<SettingKey> All = [] {
        std::vector<SettingKey> keys = {
            LoadOnStartup,
            RunMinimized,
            CheckForNewerVersion,
            ShowInfoWnd,
            ShowInfoWndOnHoliday,
            ConfirmDelete,
            ConfirmExit,
            CountryCode,
            PhoneNumber,
            SMSGateway,
            UseSMTP,
            ServerIP,
            Port,
            UserID,
            SMSAddress,
            SenderAddress,
            SmtpUser,
            EnhancedTooltip,
            MinimizeToTray,
            FlashingTrayIcon,
            HideToTrayOnClose,
            AnimatedWindows,
            MoveFinishedToTrash,
            FavouriteSound,
            DefTaskPeriod,
            ShowRemindersAs,
            NotificationPostponement,
            SyncEnabled,
            SyncURL,
            SyncUser,
            SyncAllowUnencrypted,
            SyncRoundLimit,
            SyncCaFile,
            SyncCertificateSha256,
            RepeatMinutes,
            RepeatSound,
            SpeakReminders,
            NotificationReturns,
            LastGroup,
            SoundRecentDir,
            DownloadRecentInitialDir,
            CommandRecentDir,
            ActivePage,
            TabsPos,
            DefTabsFont,
            TabsFont,
            Band0,
            Band1,
            Band2,
            Band0Width,
            Band1Width,
            Band2Width,
            Band0NewLine,
            Band1NewLine,
            Band2NewLine,
            MainWindow,
        };
        // Each list adds ten keys, its five view settings and then five column widths, so the
        // three lists add thirty.
        for (const ListKeys* list : {&HotList, &AllList, &TrashList}) {
            keys.insert(keys.end(),
                        {list->Style, list->GridLines, list->BgColor, list->DefFont, list->Font});
            for (std::size_t column = 0; column < list->ColumnCaptions.size(); ++column)
                keys.push_back(ColumnWidthKey(*list, column));
        }
        return keys;
    }();
    return All;
}

} // namespace Keys
