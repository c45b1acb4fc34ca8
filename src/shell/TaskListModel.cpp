#include "TaskListModel.h"

#include "CoreTexts.h"
#include "DateTimeConversion.h"
#include "common/Icons.h"
#include "task/CycleArithmetic.h"
#include "task/TaskQueries.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// The first line of a task's text for the Trash: the one-line form cut before its first
// line break, with "..." telling that more follows.
QString FirstLineOfText(const TTask& task) {
    const std::string coded = task.EncodeText();
    const auto lineBreak = coded.find("#0");
    if (lineBreak == std::string::npos)
        return QString::fromStdString(coded);
    std::string_view first(coded.data(), lineBreak);
    // Blanks and stray control characters (a lone CR) at the end of the line go.
    while (!first.empty() && static_cast<unsigned char>(first.back()) <= ' ')
        first.remove_suffix(1);
    return QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size())) +
           QStringLiteral("...");
}

} // namespace

TaskListModel::TaskListModel(Kind kind, const QLocale& locale, QObject* parent)
    : QAbstractTableModel(parent), FKind(kind), FLocale(locale) {}

void TaskListModel::Reset(std::vector<std::shared_ptr<TTask>> rows) {
    beginResetModel();
    FTasks = std::move(rows);
    FIds.resize(FTasks.size());
    std::transform(FTasks.begin(), FTasks.end(), FIds.begin(),
                   [](const std::shared_ptr<TTask>& task) { return task->ID; });
    endResetModel();
}

void TaskListModel::Append(std::shared_ptr<TTask> task) {
    const int row = static_cast<int>(FTasks.size());
    beginInsertRows(QModelIndex(), row, row);
    FIds.push_back(task->ID);
    FTasks.push_back(std::move(task));
    endInsertRows();
}

void TaskListModel::RemoveTaskRows(const QList<int32_t>& ids) {
    // From the end, one removal per run of adjacent rows, so that row numbers ahead of the
    // removal stay valid.
    int row = static_cast<int>(FIds.size()) - 1;
    while (row >= 0) {
        if (!ids.contains(FIds[row])) {
            --row;
            continue;
        }
        const int last = row;
        while (row > 0 && ids.contains(FIds[row - 1]))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        FTasks.erase(FTasks.begin() + row, FTasks.begin() + last + 1);
        FIds.erase(FIds.begin() + row, FIds.begin() + last + 1);
        endRemoveRows();
        --row;
    }
}

void TaskListModel::Clear() {
    Reset({});
}

TTask* TaskListModel::TaskAt(int row) const {
    return row >= 0 && row < static_cast<int>(FTasks.size()) ? FTasks[row].get() : nullptr;
}

int32_t TaskListModel::IdAt(int row) const {
    return row >= 0 && row < static_cast<int>(FIds.size()) ? FIds[row] : -1;
}

int TaskListModel::RowOfId(int32_t id) const {
    const auto found = std::find(FIds.begin(), FIds.end(), id);
    return found == FIds.end() ? -1 : static_cast<int>(found - FIds.begin());
}

void TaskListModel::SetLargeIcons(bool large) {
    if (large == FLargeIcons)
        return;
    FLargeIcons = large;
    if (!FTasks.empty())
        emit dataChanged(index(0, NameColumn), index(rowCount() - 1, NameColumn),
                         {Qt::DecorationRole});
}

QSize TaskListModel::IconSize() const {
    return FLargeIcons ? QSize(48, 32) : QSize(32, 16);
}

int TaskListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FTasks.size());
}

int TaskListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TaskListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TTask& task = *FTasks[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return CellText(task, index.column());
    case TaskIdRole:
        return FIds[index.row()];
    case StateImageRole:
        return TaskStateImage(task);
    case Qt::DecorationRole:
        if (index.column() == NameColumn)
            return RowPicture(TaskStateImage(task), task.Type);
        return {};
    // The pictures of the name column say the task's type and state; a screen reader hears
    // them in words.
    case Qt::AccessibleTextRole:
        if (index.column() == NameColumn)
            return CellText(task, NameColumn) + QStringLiteral(", ") + PictureDescription(task);
        return {};
    case Qt::AccessibleDescriptionRole:
        if (index.column() == NameColumn)
            return PictureDescription(task);
        return {};
    default:
        return {};
    }
}

QString TaskListModel::CellText(const TTask& task, int column) const {
    switch (column) {
    case NameColumn:
        return QString::fromStdString(task.Name);
    case StartColumn:
        return FormatDateTime(task.Start, FLocale);
    case StopColumn:
        // A single task has no end to show in Hot and All; the Trash shows the missing end
        // of any task.
        if (FKind == Kind::HotOrAll && task.CycleMode == 0)
            return QString();
        return task.Stop == 0.0 ? tr("· uncontinous ·") : FormatDateTime(task.Stop, FLocale);
    case FourthColumn:
        if (FKind == Kind::Trash)
            return FirstLineOfText(task);
        return FormatDateTime(task.Activation, FLocale) +
               (task.Snoozed ? QStringLiteral(" * (") : QStringLiteral(" (")) +
               ShortDayName(task.Activation, FLocale) + QLatin1Char(')');
    case CycleColumn:
        return QString::fromStdString(CycleDescription(task, CoreTexts::Translated));
    default:
        return QString();
    }
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const HotOrAllCaptions[ColumnCount] = {
        QT_TR_NOOP("Name"), QT_TR_NOOP("Start"), QT_TR_NOOP("Stop"), QT_TR_NOOP("Activation"),
        QT_TR_NOOP("Cycle")};
    static const char* const TrashCaptions[ColumnCount] = {QT_TR_NOOP("Name"), QT_TR_NOOP("Start"),
                                                           QT_TR_NOOP("Stop"), QT_TR_NOOP("Text"),
                                                           QT_TR_NOOP("Cycle")};
    return tr(FKind == Kind::Trash ? TrashCaptions[section] : HotOrAllCaptions[section]);
}

QString TaskListModel::PictureDescription(const TTask& task) const {
    static const char* const States[] = {QT_TR_NOOP("repeating"), QT_TR_NOOP("single"),
                                         QT_TR_NOOP("finished")};
    QStringList parts;
    if (const QString type = Icons::TaskTypeName(task.Type); !type.isEmpty())
        parts << type;
    const int state = TaskStateImage(task);
    if (state >= 0 && state < static_cast<int>(std::size(States)))
        parts << tr(States[state]);
    return parts.join(QStringLiteral(", "));
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// The state picture to the left of the type picture: both 16 pixels in the small form; in
// the large form the type picture is 32 pixels and the state picture sits at its bottom
// left, as list views with state images draw them.
QPixmap TaskListModel::RowPicture(int stateImage, int type) const {
    const quint64 key = (static_cast<quint64>(static_cast<quint32>(type)) << 32) |
                        (static_cast<quint64>(stateImage & 0xFF) << 1) | (FLargeIcons ? 1u : 0u);
    const auto cached = FPictureCache.constFind(key);
    if (cached != FPictureCache.constEnd())
        return *cached;

    const QSize size = IconSize();
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        const int typeSide = size.height();
        Icons::TaskState(stateImage).paint(&painter, QRect(0, typeSide - 16, 16, 16));
        const QRect typeArea(16, 0, typeSide, typeSide);
        // At one device pixel a point the icon would hand over its drawing for this very
        // size unchanged; asking for that one alone spares rendering the other sizes.
        const QPixmap drawing = ratio == 1.0 ? Icons::TaskTypePicture(type, typeSide) : QPixmap();
        if (!drawing.isNull()) {
            painter.drawPixmap(typeArea, drawing);
        } else {
            const QIcon typePicture = Icons::TaskType(type);
            if (!typePicture.isNull())
                typePicture.paint(&painter, typeArea);
        }
    }
    FPictureCache.insert(key, picture);
    return picture;
}
