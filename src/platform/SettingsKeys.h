#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// The layout of the settings store: every key the program reads or writes, with its
// type and the default its readers use. Paths are relative to the settings root and
// separated by backslashes, as on the desktop the program was born on.

enum class SettingType { Integer, String };

struct SettingKey {
    std::string_view subkey; // e.g. "Settings\\Tray"; "" is the root itself
    std::string_view name;
    SettingType type = SettingType::Integer;
    // Kept as text even when it holds a number ("0"/"1", "3"): the main window's
    // appearance values are written that way.
    bool ini = false;
    std::string_view defaultText; // the default of a String key
    int defaultInteger = 0;       // the default of an Integer key
    // False where no default exists: the reader keeps what it already has (a font left
    // as designed, a window placement).
    bool hasDefault = true;
};

// The keys of one task list's view (Hot, All or Trash).
struct ListKeys {
    std::string_view subkey;
    SettingKey Style;
    SettingKey GridLines;
    SettingKey BgColor;
    SettingKey DefFont;
    SettingKey Font;
    // Column widths are stored under the column's caption.
    std::array<std::string_view, 5> ColumnCaptions;
};

namespace Keys {

// Full path of the settings root under the current user's hive, with the trailing
// separator.
inline constexpr std::string_view SettingsRoot = "SOFTWARE\\Quillon's Software\\Mindlark\\";

inline constexpr std::string_view StartupGroup = "Settings\\Startup";
inline constexpr std::string_view ConfirmationGroup = "Settings\\Confirmation";
inline constexpr std::string_view SMSGroup = "Settings\\SMS";
inline constexpr std::string_view TrayGroup = "Settings\\Tray";
inline constexpr std::string_view OthersGroup = "Settings\\Others";
inline constexpr std::string_view SyncGroup = "Settings\\Sync";
inline constexpr std::string_view RemindersGroup = "Settings\\Reminders";
inline constexpr std::string_view SettingsKey = "Settings";
inline constexpr std::string_view MainKey = "Main";
inline constexpr std::string_view CommonKey = "Common";

// Settings\Startup
extern const SettingKey LoadOnStartup;
extern const SettingKey RunMinimized;
extern const SettingKey CheckForNewerVersion;
extern const SettingKey ShowInfoWnd;
extern const SettingKey ShowInfoWndOnHoliday;

// Settings\Confirmation
extern const SettingKey ConfirmDelete;
extern const SettingKey ConfirmExit;

// Settings\SMS
extern const SettingKey CountryCode;
extern const SettingKey PhoneNumber;
extern const SettingKey SMSGateway;
extern const SettingKey UseSMTP;
extern const SettingKey ServerIP;
extern const SettingKey Port;
extern const SettingKey UserID;
extern const SettingKey SMSAddress;
// The sender address of the SMS mail; "" means the user's login name at this host.
extern const SettingKey SenderAddress;
// The user name the SMTP server knows; "" sends without logging in. Its password is in the
// secret store (SecretKeys::SmtpPassword), never in the settings.
extern const SettingKey SmtpUser;

// Settings\Tray
extern const SettingKey EnhancedTooltip;
extern const SettingKey MinimizeToTray;
extern const SettingKey FlashingTrayIcon;
extern const SettingKey HideToTrayOnClose;

// Settings\Others
extern const SettingKey AnimatedWindows;
extern const SettingKey MoveFinishedToTrash;
extern const SettingKey FavouriteSound;
extern const SettingKey DefTaskPeriod;
// How a reminder shows: 0 its window, 1 a desktop notification, 2 both; -1 (nothing chosen
// yet) leaves it to the desktop (see ReminderViewSetting).
extern const SettingKey ShowRemindersAs;
// The postponement a notification's "Postpone" offers when its task remembers none.
extern const SettingKey NotificationPostponement;
// Whether the computer is woken from sleep for the next reminder, where it can be.
extern const SettingKey WakeForReminders;

// Settings\Sync: one calendar collection (CalDAV) the tasks are kept in step with. Its
// password is in the secret store (SecretKeys::SyncPassword), never in the settings.
extern const SettingKey SyncEnabled;
extern const SettingKey SyncURL;
extern const SettingKey SyncUser;
// Plain HTTP to a host other than this machine: the password and the tasks go unencrypted.
extern const SettingKey SyncAllowUnencrypted;
// The longest a round may take, in seconds.
extern const SettingKey SyncRoundLimit;
// A server's own certificate authority (a PEM file), or the SHA-256 digest of its certificate,
// for a server the system's store does not vouch for.
extern const SettingKey SyncCaFile;
extern const SettingKey SyncCertificateSha256;

// Settings\Reminders: how a reminder nobody answers asks again, every RepeatMinutes: its
// sound once more, spoken, and its notification back on the screen when it was dismissed.
// RepeatSound and SpeakReminders are what a task that has no choice of its own does.
extern const SettingKey RepeatMinutes;
extern const SettingKey RepeatSound;
extern const SettingKey SpeakReminders;
extern const SettingKey NotificationReturns;

// Settings: 0 Startup, 1 Confirmation, 2 SMS, 3 Tray, 4 Others, 5 Sync, 6 Reminders.
extern const SettingKey LastGroup;

// Main
extern const SettingKey SoundRecentDir;
extern const SettingKey DownloadRecentInitialDir;

// Common
extern const SettingKey CommandRecentDir;
extern const SettingKey ActivePage;
extern const SettingKey TabsPos;
extern const SettingKey DefTabsFont;
extern const SettingKey TabsFont;
extern const SettingKey Band0;
extern const SettingKey Band1;
extern const SettingKey Band2;
extern const SettingKey Band0Width;
extern const SettingKey Band1Width;
extern const SettingKey Band2Width;
extern const SettingKey Band0NewLine;
extern const SettingKey Band1NewLine;
extern const SettingKey Band2NewLine;
extern const SettingKey MainWindow;

// Common\Hot, Common\All, Common\Trash
extern const ListKeys HotList;
extern const ListKeys AllList;
extern const ListKeys TrashList;

inline constexpr int BandCount = 3;
// Band `band` (0 .. BandCount-1): the caption of the tool bar in it, its width, whether
// it starts a new row.
const SettingKey& BandKey(int band);
const SettingKey& BandWidthKey(int band);
const SettingKey& BandNewLineKey(int band);

// The width of column `column` (0-based, see ListKeys::ColumnCaptions) of a list.
SettingKey ColumnWidthKey(const ListKeys& list, std::size_t column);

// Every key above, the per-list ones and each column width included.
const std::vector<SettingKey>& AllSettingKeys();

} // namespace Keys
