// File names keep their bytes through the locale's text conversion, also
// when a decoder gets them in pieces, and show their odd bytes readably.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextCodec>
#include <QTextDecoder>

#include <memory>

#include "app/file_names.h"

namespace ziriri {
namespace {

class FileNames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { keep_file_name_bytes(); }
};

struct NameCase {
    const char* name;
    QByteArray bytes;
    QString shown;
};

TEST_F(FileNames, EveryByteComesBackAndOddOnesAreShownAsEscapes)
{
    const NameCase cases[] = {
        {"plain", "game.nes", "game.nes"},
        {"UTF-8 kana", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.sav", QString::fromUtf8("ゲーム.sav")},
        {"Latin-1 byte", "lat\xE9.sav", "lat\\xE9.sav"},
        {"Shift-JIS name", "\x83\x51\x81\x5B\x83\x80.sav", "\\x83Q\\x81[\\x83\\x80.sav"},
        {"lead byte at the end", "cut\xE3\x82", "cut\\xE3\\x82"},
        {"overlong slash", "a\xC0\xAF" "b", "a\\xC0\\xAFb"},
        {"encoded surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"four-byte character", "\xF0\x9F\x8E\xAE.nes", QString::fromUtf8("🎮.nes")},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QFile::decodeName(c.bytes);
        EXPECT_EQ(QFile::encodeName(name), c.bytes);
        EXPECT_EQ(readable_name(name), c.shown);
        // A decoder fed in two pieces, cut anywhere, gives the same text (a
        // last byte ends what a decoder may keep waiting for).
        for (int cut = 0; cut <= c.bytes.size(); ++cut) {
            std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForLocale()->makeDecoder());
            const QString first = decoder->toUnicode(c.bytes.left(cut));
            const QString second = decoder->toUnicode(c.bytes.mid(cut) + ".");
            EXPECT_EQ(first + second, name + ".") << "cut at " << cut;
        }
    }
}

}  // namespace
}  // namespace ziriri
