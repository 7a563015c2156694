#pragma once

#include "framework/ListLine.h"

#include <QListView>
#include <QStringList>

#include <optional>

class EmptyNotice;
class LineModel;

// The list box of the search and list windows: one fixed-pitch line per record,
// kept in ascending order with a-z taken as capitals. The lines are sorted once
// when they are set, and only those on screen are turned into text, so a list
// of many thousand records shows at once.
class LineList : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineList)

public:
    explicit LineList(QWidget *parent = nullptr);

    void setLines(QStringList lines);
    // Lines that are already in list order (ListLines::sort's), as a scan that
    // sorted them on its own threads gives them: shown without sorting again.
    void setSortedLines(LineSet lines);
    // Every line as text, made when first asked for (to find, to print).
    const QStringList &lines() const;
    int count() const;
    void clear();

    // -1 when no line is selected.
    int currentRow() const;
    void setCurrentRow(int row);
    QString currentLine() const;

    // "Nessuna scheda", shown while the lines set last are none; a list that
    // was cleared and not filled again shows nothing.
    EmptyNotice *lblNessunaScheda = nullptr;

private:
    LineModel *m_model; // holds the lines
    mutable std::optional<QStringList> m_texts;
};
