#include "SettingsStore.h"

#include "NativeSettingsFormat.h"

#include <QStringList>
#include <QVariant>

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Settings\\Others" + "Port" -> "Settings/Others/Port", the form QSettings groups take.
QString ValuePath(const QString& subkey, const QString& name) {
    QString path = subkey;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path.isEmpty() ? name : path + QLatin1Char('/') + name;
}

bool IsTextValue(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QString || type == QMetaType::QStringList;
}

// Whether the store keeps a value's type apart from its text. An INI file does not: the
// integer 5 and the text "5" are the same line.
bool KeepsTypes(const QSettings& settings) {
    if (settings.format() == QSettings::NativeFormat)
        return NativeSettingsFormat::KeepsTypes();
    return settings.format() != QSettings::IniFormat;
}

// Writes one value, unless the store holds it already: every write rewrites the whole file
// and waits for the disk, and the main window alone writes some forty values, mostly
// unchanged, as it closes (on a logout, too).
bool Write(QSettings& settings, const QString& path, const QVariant& value) {
    const QVariant stored = settings.value(path);
    if (stored.metaType() == value.metaType() && stored == value)
        return true;
    // What a file read back holds is text, which may be the line the value would write.
    if (!KeepsTypes(settings) && stored.metaType().id() == QMetaType::QString &&
        stored.toString() == value.toString())
        return true;
    settings.setValue(path, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const QString& fileName, QSettings::Format format)
    : FFileName(fileName), FFormat(format) {}

std::unique_ptr<QSettings> SettingsStore::Open() const {
    if (FFileName.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           OrganizationName, ApplicationName);
    return std::make_unique<QSettings>(FFileName, FFormat);
}

QString SettingsStore::ReadString(const QSettings& settings, const QString& subkey,
                                  const QString& name, const QString& defaultValue) {
    const QVariant value = settings.value(ValuePath(subkey, name));
    if (!value.isValid() || !IsTextValue(value))
        return defaultValue; // missing, or a number in a store that keeps types apart
    // The INI backend reads unquoted commas as a list; put the text back together.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

int SettingsStore::ReadInteger(const QSettings& settings, const QString& subkey,
                               const QString& name, int defaultValue) {
    const QVariant value = settings.value(ValuePath(subkey, name));
    if (!value.isValid() || value.metaType().id() == QMetaType::QStringList)
        return defaultValue;
    // The INI backend keeps no types: the integer 5 and the text "5" are the same line in
    // the file, so decimal text reads as an integer; any other text gives the default.
    bool ok = false;
    const int result = value.toInt(&ok);
    return ok ? result : defaultValue;
}

QString SettingsStore::ReadRegString(const QString& subkey, const QString& name,
                                     const QString& defaultValue) const {
    return ReadString(*Open(), subkey, name, defaultValue);
}

int SettingsStore::ReadRegInteger(const QString& subkey, const QString& name,
                                  int defaultValue) const {
    return ReadInteger(*Open(), subkey, name, defaultValue);
}

bool SettingsStore::WriteRegString(const QString& subkey, const QString& name,
                                   const QString& value) {
    return Write(*Open(), ValuePath(subkey, name), value);
}

bool SettingsStore::WriteRegInteger(const QString& subkey, const QString& name, int value) {
    return Write(*Open(), ValuePath(subkey, name), value);
}

QString SettingsStore::ReadString(const QSettings& settings, const SettingKey& key) {
    if (key.type == SettingType::Integer)
        return QString::number(ReadInteger(settings, key));
    return ReadString(settings, FromView(key.subkey), FromView(key.name),
                      FromView(key.defaultText));
}

int SettingsStore::ReadInteger(const QSettings& settings, const SettingKey& key) {
    return ReadInteger(settings, FromView(key.subkey), FromView(key.name), key.defaultInteger);
}

QString SettingsStore::ReadRegString(const SettingKey& key) const {
    return ReadString(*Open(), key);
}

int SettingsStore::ReadRegInteger(const SettingKey& key) const {
    return ReadInteger(*Open(), key);
}

bool SettingsStore::WriteRegString(const SettingKey& key, const QString& value) {
    return WriteRegString(FromView(key.subkey), FromView(key.name), value);
}

bool SettingsStore::WriteRegInteger(const SettingKey& key, int value) {
    if (key.ini)
        return WriteRegString(FromView(key.subkey), FromView(key.name), QString::number(value));
    return WriteRegInteger(FromView(key.subkey), FromView(key.name), value);
}

QString SettingsStore::Location() const {
    return Open()->fileName();
}

SettingsStore::Reader::Reader(const SettingsStore& store) : FOpened(store.Open()) {}

QString SettingsStore::Reader::ReadRegString(const SettingKey& key) const {
    return ReadString(*FOpened, key);
}

int SettingsStore::Reader::ReadRegInteger(const SettingKey& key) const {
    return ReadInteger(*FOpened, key);
}
