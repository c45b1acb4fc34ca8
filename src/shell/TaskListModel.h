#pragma once

#include "task/Task.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QPixmap>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

// The rows of one task list (Hot, All or Trash). Each row holds its task's record and the ID
// the task had when the row was added; the texts are made when a view asks for them, so a
// rebuild only stores pointers. A row holds its record, so a task deleted for good is freed
// only once its rows have gone.
class TaskListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum class Kind {
        HotOrAll, // "Name", "Start", "Stop", "Activation", "Cycle"
        Trash,    // "Name", "Start", "Stop", "Text", "Cycle"
    };

    enum Role {
        TaskIdRole = Qt::UserRole + 1,     // int: the task's ID
        StateImageRole = Qt::UserRole + 2, // int: 0 cycle task, 1 single task, 2 finished
    };

    enum Column { NameColumn, StartColumn, StopColumn, FourthColumn, CycleColumn, ColumnCount };

    TaskListModel(Kind kind, const QLocale& locale, QObject* parent = nullptr);

    Kind ListKind() const { return FKind; }

    // Replaces all rows in one reset.
    void Reset(std::vector<std::shared_ptr<TTask>> rows);
    void Append(std::shared_ptr<TTask> task);
    // Removes every row whose ID is one of `ids`.
    void RemoveTaskRows(const QList<int32_t>& ids);
    void Clear();

    // nullptr / -1 for a row that does not exist.
    TTask* TaskAt(int row) const;
    int32_t IdAt(int row) const;
    // The first row with that ID, or -1.
    int RowOfId(int32_t id) const;

    // Large pictures (a 32-pixel type picture) for the icon style, small ones otherwise.
    void SetLargeIcons(bool large);
    bool LargeIcons() const { return FLargeIcons; }
    // The size of the row pictures in the current mode: 32x16 small, 48x32 large.
    QSize IconSize() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString CellText(const TTask& task, int column) const;
    QPixmap RowPicture(int stateImage, int type) const;
    // The row pictures in words: "Meeting, repeating".
    QString PictureDescription(const TTask& task) const;

    Kind FKind;
    QLocale FLocale;
    bool FLargeIcons = false;
    std::vector<std::shared_ptr<TTask>> FTasks;
    std::vector<int32_t> FIds; // parallel to FTasks
    // Composed pictures by state, type and size; a handful of entries in practice.
    mutable QHash<quint64, QPixmap> FPictureCache;
};
