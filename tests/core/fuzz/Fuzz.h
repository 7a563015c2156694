#pragma once

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QtTest>

#include <initializer_list>
#include <vector>

// Generated and mutated inputs for the fuzz-style tests. The seed is fixed, so a
// failure names its case number and comes back on every run; these tests guard
// properties over a few thousand inputs, they do not explore.
class Fuzz
{
public:
    explicit Fuzz(quint32 seed) : m_random(seed) { }

    int below(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    T pick(std::initializer_list<T> items) { return items.begin()[below(int(items.size()))]; }
    quint64 bits() { return m_random.generate64(); }

    QByteArray bytes(int size)
    {
        std::vector<quint32> words((size + 3) / 4);
        m_random.fillRange(words.data(), words.size());
        return QByteArray(reinterpret_cast<const char *>(words.data()), size);
    }

    // A character from the ranges that matter to the archives: plain letters and
    // digits, blanks, C0, DEL and C1 controls, Latin-1 and Windows-1252 letters,
    // and characters Windows-1252 cannot hold.
    QChar character()
    {
        switch (below(10)) {
        case 0: return QChar(char16_t(below(0x21)));                      // C0 and blank
        case 1: return QChar(char16_t(pick<int>({0x7F, 0x80, 0x85, 0x9F, 0x8D, 0xA0})));
        case 2: return QChar(char16_t(between(0xA1, 0xFF)));             // Latin-1 letters
        case 3: return QChar(char16_t(pick<int>({0x20AC, 0x2026, 0x0160, 0x0178, 0x4E00, 0x0416})));
        case 4: return QChar(char16_t(pick<int>({'/', ',', '-', '+', 'e', 'E', '.', '0'})));
        case 5: return QChar(char16_t(between('0', '9')));
        case 6: return QChar(char16_t(between('A', 'Z')));
        default: return QChar(char16_t(between('a', 'z')));
        }
    }

    QString text(int maxSize)
    {
        QString out;
        const int size = below(maxSize + 1);
        for (int i = 0; i < size; ++i)
            out += character();
        return out;
    }

    // Flips, replaces, inserts or drops a few bytes, or splices in a piece of itself.
    QByteArray mutate(QByteArray input)
    {
        const int rounds = between(1, 4);
        for (int r = 0; r < rounds; ++r) {
            const int at = below(int(input.size()) + 1);
            switch (below(6)) {
            case 0:
                if (at < input.size())
                    input[at] = char(input.at(at) ^ (1 << below(8)));
                break;
            case 1:
                if (at < input.size())
                    input[at] = pick<char>({'\0', '\n', '\r', '=', '[', ']', ';', ' ', '\x7f', '\x85', '\xff', ','});
                break;
            case 2: input.insert(at, bytes(between(1, 4))); break;
            case 3: input.remove(at, between(1, 8)); break;
            case 4: input.insert(at, input.mid(below(int(input.size()) + 1), between(1, 16))); break;
            default: input.truncate(at); break;
            }
        }
        return input;
    }

private:
    QRandomGenerator m_random;
};

// Puts `bytes` in the file at `path`. Written over and then cut, not emptied
// first: ext4 flushes a file emptied and written again on close, which would make
// thousands of inputs wait for the disk.
inline bool overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() && file.resize(bytes.size());
}

// Hex of the first bytes of an input, to name it in a failure.
inline QString shown(const QByteArray &input) { return QString::fromLatin1(input.left(48).toHex(' ')); }
inline QString shown(const QString &input)
{
    QString out;
    for (const QChar c : input.left(48))
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return u'"' + out + u'"';
}

// A property that must hold for case `n` of `input`; stops the test naming both.
#define FUZZ_VERIFY(condition, n, input)                                                                        \
    do {                                                                                                        \
        if (!(condition))                                                                                       \
            QFAIL(qPrintable(QStringLiteral("%1 fails in case %2 for %3").arg(QLatin1String(#condition))        \
                                 .arg(n).arg(shown(input))));                                                   \
    } while (false)
