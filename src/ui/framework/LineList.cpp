/*
 * Shows a large, sorted set of record lines in a list view. LineList hands the LineSet to
 * LineModel, which gives the view one line per row, and a delegate makes every row wide enough
 * that lines don't wrap. lines() builds a QStringList of all the lines once and keeps it until the
 * next set or clear. Selection is single, and the current row is read from the selection.
 */
#include "LineList.h"
#include "EmptyNotice.h"

#include "framework/ListLine.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

// The lines as a model, read-only: each line is decoded when the view asks for it.
class LineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const LineSet &lines() const { return m_lines; }
    void setLines(LineSet lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : int(m_lines.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows past the end, and roles other than display and edit, get an empty value.
        if (!index.isValid() || index.row() >= m_lines.size()
            || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_lines.at(index.row());
    }

private:
    LineSet m_lines;
};

namespace {

// Every item is as wide as the longest line can be, so lines are never wrapped
// and the horizontal scroll bar reaches their end.
class WideItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // At least 1600 pixels, whatever the line's own width.
        size.setWidth(std::max(size.width(), 1600));
        return size;
    }
};

} // namespace

LineList::LineList(QWidget *parent) : QListView(parent), m_model(new LineModel(this))
{
    setObjectName(QStringLiteral("lstRecords"));
    setModel(m_model);
    setItemDelegate(new WideItemDelegate(this));
    // Uniform sizes let the view measure one item instead of each, which keeps long lists quick.
    setUniformItemSizes(true);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Bars only when there is something to scroll: an empty or short list shows
    // no grey strips.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lblNessunaScheda = new EmptyNotice(this);
    QFont font(QStringLiteral("Courier New"), 12);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

void LineList::setLines(QStringList lines)
{
    ListLines::sort(lines);
    setSortedLines(std::move(lines));
}

void LineList::setSortedLines(LineSet lines)
{
    // The cached text belongs to the previous lines, so it is dropped before the new ones go in.
    m_texts.reset();
    m_model->setLines(std::move(lines));
    // The notice shows when the new set has no lines; clear() hides it instead.
    lblNessunaScheda->setVisible(m_model->lines().isEmpty());
}

const QStringList &LineList::lines() const
{
    // Built on the first call and kept; the cache is mutable so a const caller can fill it.
    if (!m_texts)
        m_texts = m_model->lines().toStringList();
    return *m_texts;
}

int LineList::count() const { return int(m_model->lines().size()); }

void LineList::clear()
{
    m_texts.reset();
    m_model->setLines({});
    lblNessunaScheda->hide();
}

int LineList::currentRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // The row comes from the selection, not the current index, so a current index with nothing
    // selected still gives -1.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void LineList::setCurrentRow(int row)
{
    // A row out of range, which includes any row of an empty list, clears the current index
    // instead.
    if (row < 0 || row >= count()) {
        setCurrentIndex({});
        return;
    }
    const QModelIndex index = m_model->index(row);
    setCurrentIndex(index);
    scrollTo(index);
}

QString LineList::currentLine() const
{
    const int row = currentRow();
    return row >= 0 ? m_model->lines().at(row) : QString();
}
