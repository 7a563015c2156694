#include "TestSupport.h"
#include "framework/AppSetup.h"
#include "framework/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

namespace {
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
        whenModalShown([=](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            *seen = box;
            if (!box) {
                modal->close();
                return;
            }
            *texts = buttonTexts(box);
            *shownText = box->text();
            box->button(answer)->click();
        });
        show();
    }

private slots:
    void initTestCase() { AppSetup::installItalian(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    void questionHasSiAndNo()
    {
        QMessageBox *box = nullptr;
        QStringList texts;
        QString text;
        bool answer = true;
        answerBox([&]() { answer = Messages::question(nullptr, QStringLiteral("Procedere?")); }, QMessageBox::No, &box,
                  &texts, &text);
        QVERIFY(box);
        QCOMPARE(texts, QStringList({QStringLiteral("No"), QStringLiteral("Sì")}));
        QVERIFY(!answer);

        answerBox([&]() { answer = Messages::question(nullptr, QStringLiteral("Procedere?")); }, QMessageBox::Yes, &box,
                  &texts, &text);
        QVERIFY(answer);
    }

    void noticesHaveOkAndAnnulla()
    {
        QMessageBox *box = nullptr;
        QStringList texts;
        QString text;
        answerBox([]() { Messages::warning(nullptr, QStringLiteral("Attenzione: prova.\n\r\n\rSeconda riga.")); },
                  QMessageBox::Cancel, &box, &texts, &text);
        QVERIFY(box);
        QCOMPARE(texts, QStringList({QStringLiteral("Annulla"), QStringLiteral("OK")}));
        QCOMPARE(text, QStringLiteral("Attenzione: prova.\n\nSeconda riga."));
    }

    void plainBoxHasOneOk()
    {
        QMessageBox *box = nullptr;
        QStringList texts;
        QString text;
        QMessageBox::Icon icon = QMessageBox::Critical;
        whenModalShown([&](QWidget *modal) {
            box = qobject_cast<QMessageBox *>(modal);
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

    void displayTextBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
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

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
