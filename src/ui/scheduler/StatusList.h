#pragma once

#include "scheduler/SchedulerLists.h"

#include "framework/RecallList.h"

// A list of the open year's appointments by status (to do, done, awaiting
// confirmation), built afresh each time it is shown; a double click calls the
// appointment back into the scheduler that opened it.
class TfrmStatusList : public RecallList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStatusList)

public:
    TfrmStatusList(SchedulerLists::Status status, QString yearFile, QWidget *parent);

protected:
    void collect(ListScan &scan) const override;
    void recall(RecordEditor *editor, const QString &line) const override;

private:
    SchedulerLists::Status m_status;
    QString m_yearFile;
};

// Appointments whose maintenance is still to be done, past or not.
class TfrmConfermati : public TfrmStatusList {
    Q_OBJECT
public:
    TfrmConfermati(const QString &yearFile, QWidget *parent);
    static void run(QWidget *caller, const QString &yearFile);
};

// Appointments whose maintenance has been done.
class TfrmNonConfermati : public TfrmStatusList {
    Q_OBJECT
public:
    TfrmNonConfermati(const QString &yearFile, QWidget *parent);
    static void run(QWidget *caller, const QString &yearFile);
};

// Appointments that still await confirmation.
class TfrmDaConfermare : public TfrmStatusList {
    Q_OBJECT
public:
    TfrmDaConfermare(const QString &yearFile, QWidget *parent);
    static void run(QWidget *caller, const QString &yearFile);
};
