#include "LineList.h"
#include "EmptyNotice.h"

#include "framework/ListLine.h"

#include <QItemSelectionModel>
#include <QStringListModel>
#include <QStyledItemDelegate>

namespace {

// Every item is as wide as the longest line can be, so lines are never wrapped
// and the horizontal scroll bar reaches their end.
class WideItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), 1600));
        return size;
    }
};

} // namespace

LineList::LineList(QWidget *parent) : QListView(parent), m_model(new QStringListModel(this))
{
    setObjectName(QStringLiteral("lstRecords"));
    setModel(m_model);
    setItemDelegate(new WideItemDelegate(this));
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
    m_lines = std::move(lines);
    showLines();
}

void LineList::setSortedLines(QStringList lines)
{
    m_lines = std::move(lines);
    showLines();
}

void LineList::showLines()
{
    m_model->setStringList(m_lines);
    lblNessunaScheda->setVisible(m_lines.isEmpty());
}

void LineList::clear()
{
    m_lines.clear();
    m_model->setStringList({});
    lblNessunaScheda->hide();
}

int LineList::currentRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void LineList::setCurrentRow(int row)
{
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
    return row >= 0 ? m_lines.at(row) : QString();
}
