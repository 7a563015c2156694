/*
 * Runs the program's Messages boxes for real under the Italian translation and checks, for each
 * kind, the captions of the buttons, the displayed text, the icon, the text format and the answer
 * returned. Each test first registers a handler through whenModalShown and then makes the blocking
 * Messages call, so the handler runs while the box is up; it records what it sees and then clicks
 * or escapes so that the call can return. answerBox packages that pattern for standard buttons.
 * buttonTexts turns captions into a sorted list that can be compared. displayTextBreaks checks the
 * break conversion on its own, with no box shown.
 */
#include "TestSupport.h"
#include "framework/AppSetup.h"
#include "framework/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace {
// Removes the '&' mnemonic markers Qt may put into captions ("&Sì" becomes "Sì") and sorts the
// result, so the expected lists are alphabetical ("Annulla", "No", "Sì") whatever order the
// platform style lays the buttons out in.
QStringList buttonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (const QAbstractButton *button : box->buttons())
        texts << button->text().remove(u'&');
    texts.sort();
    return texts;
}
}  // namespace

// The real boxes, as the user sees them: Qt's own buttons speak Italian and the
// program's "\n\r" breaks become lines.
class TestMessages : public QObject
{
    Q_OBJECT

private:
    // Shows a real box with `show`, records it, and presses the button `answer`.
    template <typename Show>
    void answerBox(Show show, QMessageBox::StandardButton answer, QMessageBox **seen, QStringList *texts,
                   QString *shownText)
    {
        // Registered before show() so it is in place when the modal appears. If some other modal
        // window comes up, it is closed and *seen stays null, which makes the caller's
        // QVERIFY(box) fail instead of leaving the test blocked.
        whenModalShown([=](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            *seen = box;
            if (!box) {
                modal->close();
                return;
            }
            *texts = buttonTexts(box);
            *shownText = box->text();
            // Answers with a standard button, so this suits only boxes whose answers are standard
            // buttons; the custom "Apri cartella" box is clicked by caption in its own test.
            box->button(answer)->click();
        });
        show();
    }

private slots:
    // Installed once for the whole run; the expected captions "Sì" and "Annulla" depend on it,
    // while Qt's untranslated "OK" and "No" read the same either way.
    void initTestCase() { AppSetup::installItalian(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    void questionHasSiAndNo()
    {
        QMessageBox *box = nullptr;
        QStringList texts;
        QString text;
        // Starts true, so the first round can pass only if clicking No really makes question()
        // return false.
        bool answer = true;
        answerBox([&]() { answer = Messages::question(nullptr, QStringLiteral("Procedere?")); }, QMessageBox::No, &box,
                  &texts, &text);
        QVERIFY(box);
        QCOMPARE(texts, QStringList({QStringLiteral("No"), QStringLiteral("Sì")}));
        QVERIFY(!answer);

        // Second round on the same variables: Yes must turn the answer back to true.
        answerBox([&]() { answer = Messages::question(nullptr, QStringLiteral("Procedere?")); }, QMessageBox::Yes, &box,
                  &texts, &text);
        QVERIFY(answer);
    }

    // Sì saves, No goes on, Annulla (or Esc) stays: each answer comes back as itself.
    void questionWithCancelHasThreeAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        // Each row pairs the Qt button to click with the Messages::Answer expected back; both are
        // stored as int because the data columns are declared as int.
        QTest::newRow("Sì") << int(QMessageBox::Yes) << int(Messages::Yes);
        QTest::newRow("No") << int(QMessageBox::No) << int(Messages::No);
        QTest::newRow("Annulla") << int(QMessageBox::Cancel) << int(Messages::Cancel);
    }
    void questionWithCancelHasThreeAnswers()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        QMessageBox *box = nullptr;
        QStringList texts;
        QString text;
        Messages::Answer given = Messages::Yes;
        answerBox([&]() { given = Messages::questionWithCancel(nullptr, QStringLiteral("Salvare?")); },
                  QMessageBox::StandardButton(button), &box, &texts, &text);
        QVERIFY(box);
        QCOMPARE(texts, QStringList({QStringLiteral("Annulla"), QStringLiteral("No"), QStringLiteral("Sì")}));
        QCOMPARE(text, QStringLiteral("Salvare?"));
        QCOMPARE(int(given), answer);
    }

    // After an export: Sì opens the file, "Apri cartella" its folder, No (or Esc) nothing.
    void questionWithFolderHasThreeAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        // Rows name buttons by visible caption because "Apri cartella" has no standard-button
        // value; the empty caption in the Esc row tells the handler to press Escape, which must
        // give Nothing just like No.
        QTest::newRow("Sì") << "Sì" << int(Messages::FileAnswer::OpenFile);
        QTest::newRow("No") << "No" << int(Messages::FileAnswer::Nothing);
        QTest::newRow("Apri cartella") << "Apri cartella" << int(Messages::FileAnswer::OpenFolder);
        QTest::newRow("Esc") << "" << int(Messages::FileAnswer::Nothing);
    }
    void questionWithFolderHasThreeAnswers()
    {
        QFETCH(QString, button);
        QFETCH(int, answer);
        QStringList texts;
        whenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                modal->close();
                return;
            }
            texts = buttonTexts(box);
            // Escape is sent to the box itself, and the captions are still recorded so the row
            // also checks the three buttons.
            if (button.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // Compares captions with the '&' stripped, as buttonTexts does, so a mnemonic does not
            // stop the match.
            for (QAbstractButton *candidate : box->buttons()) {
                if (candidate->text().remove(u'&') == button)
                    candidate->click();
            }
        });
        const Messages::FileAnswer given = Messages::questionWithFolder(nullptr, QStringLiteral("Aprire il file?"));
        QCOMPARE(texts, QStringList({ QStringLiteral("Apri cartella"), QStringLiteral("No"), QStringLiteral("Sì") }));
        QCOMPARE(int(given), answer);
    }

    void questionWithCancelEscIsAnnulla()
    {
        // Presses Escape on whatever modal shows up, without casting; a box with Annulla must map
        // Escape to Cancel.
        whenModalShown([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(Messages::questionWithCancel(nullptr, QStringLiteral("Salvare?")), Messages::Cancel);
    }

    void noticesHaveOkAndAnnulla()
    {
        QMessageBox *box = nullptr;
        QStringList texts;
        QString text;
        // Each "\n\r" in the source becomes one "\n" on screen: "prova.\n\r\n\rSeconda riga." is
        // shown as "prova.\n\nSeconda riga.".
        answerBox([]() { Messages::warning(nullptr, QStringLiteral("Attenzione: prova.\n\r\n\rSeconda riga.")); },
                  QMessageBox::Cancel, &box, &texts, &text);
        QVERIFY(box);
        // A warning offers OK and Annulla; the test clicks Annulla and does not look at the return
        // value.
        QCOMPARE(texts, QStringList({QStringLiteral("Annulla"), QStringLiteral("OK")}));
        QCOMPARE(text, QStringLiteral("Attenzione: prova.\n\nSeconda riga."));
    }

    void plainBoxHasOneOk()
    {
        QMessageBox *box = nullptr;
        QStringList texts;
        QString text;
        // Starts as Critical so that the NoIcon comparison can pass only if the handler really
        // read the icon.
        QMessageBox::Icon icon = QMessageBox::Critical;
        whenModalShown([&](QWidget *modal) {
            box = qobject_cast<QMessageBox *>(modal);
            // The box is used without a null check, so this handler relies on the modal being a
            // QMessageBox.
            texts = buttonTexts(box);
            icon = box->icon();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        Messages::plain(nullptr, QStringLiteral("Attenzione: password errata."));
        QVERIFY(box);
        QCOMPARE(texts, QStringList({QStringLiteral("OK")}));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(text, QStringLiteral("Attenzione: password errata."));
    }

    // What a user typed reaches some messages: a text that looks like markup is
    // shown as it is, never rendered.
    void everyBoxShowsPlainText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("warning") << int(Messages::Kind::Warning);
        QTest::newRow("information") << int(Messages::Kind::Information);
        QTest::newRow("error") << int(Messages::Kind::Error);
        QTest::newRow("question") << int(Messages::Kind::Question);
        QTest::newRow("plain") << int(Messages::Kind::Plain);
        QTest::newRow("question with cancel") << int(Messages::Kind::QuestionWithCancel);
        QTest::newRow("question with folder") << int(Messages::Kind::QuestionWithFolder);
    }
    void everyBoxShowsPlainText()
    {
        QFETCH(int, kind);
        // Markup-like text with "\n\r" breaks, so a single string checks both the plain-text
        // format and the break conversion for every kind of box.
        const QString text = QStringLiteral("<b>4111 1111</b> <img src=x>\n\r\n\rFine.");
        // Starts as RichText, so the PlainText comparison proves the handler ran and read the real
        // format.
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        QString label;
        whenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            format = box->textFormat();
            shown = box->text();
            // Reads the inner label by its Qt object name; if it is not found, label stays empty
            // and the last comparison fails, so what is painted is checked as well as text().
            if (auto *inner = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                label = inner->text();
            // The first button, whichever it is, just ends the box; what comes back is irrelevant
            // here.
            box->buttons().constFirst()->click();
        });
        switch (Messages::Kind(kind)) {
        case Messages::Kind::Warning:
            Messages::warning(nullptr, text);
            break;
        case Messages::Kind::Information:
            Messages::information(nullptr, text);
            break;
        case Messages::Kind::Error:
            Messages::error(nullptr, text);
            break;
        case Messages::Kind::Question:
            Messages::question(nullptr, text);
            break;
        case Messages::Kind::Plain:
            Messages::plain(nullptr, text);
            break;
        case Messages::Kind::QuestionWithCancel:
            Messages::questionWithCancel(nullptr, text);
            break;
        case Messages::Kind::QuestionWithFolder:
            Messages::questionWithFolder(nullptr, text);
            break;
        }
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, QStringLiteral("<b>4111 1111</b> <img src=x>\n\nFine."));
        QCOMPARE(label, shown);
    }

    void displayTextBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // "\n\r" and "\r\n" each collapse to one "\n", and a lone "\r" becomes "\n":
        // "Uno.\r\nDue." turns into "Uno.\nDue.", while text with no break is returned unchanged.
        QTest::newRow("LF CR twice") << "Uno.\n\r\n\rDue." << "Uno.\n\nDue.";
        QTest::newRow("CR LF") << "Uno.\r\nDue." << "Uno.\nDue.";
        QTest::newRow("lone CR") << "Uno.\rDue." << "Uno.\nDue.";
        QTest::newRow("no break") << "Uno." << "Uno.";
    }
    void displayTextBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(Messages::displayText(text), shown);
    }
};

// The QApplication made here is what initTestCase casts QCoreApplication::instance() to.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
