// The words a script raises or prints: looked up in the catalogues and filled
// in from the script's own values.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include "fake_device.h"
#include "scripting/script_messages.h"

namespace ziriri::test {
namespace {

// A catalogue of one script message, without a compiled file.
class OneMessage : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "MapperScript" && QByteArray(source) == "no %1 flash chip answered")
            return QString::fromUtf8("%1 フラッシュチップが応答しません");
        return QString();
    }
};

struct FormatCase {
    const char* text;
    QStringList arguments;
    const char* shown;
};

TEST(ScriptMessage, FillsPlaceholdersInOnePass)
{
    const FormatCase cases[] = {
        {"the %1 board holds at most %2 KiB", {"NROM", "32"}, "the NROM board holds at most 32 KiB"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // An argument that looks like a placeholder is shown as it is.
        {"bank %1 of %2", {"%2", "8"}, "bank %2 of 8"},
        {"bank %1 of %2", {"3"}, "bank 3 of %2"},
        {"100% sure, %1", {"ok"}, "100% sure, ok"},
        {"no placeholder", {"unused"}, "no placeholder"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(script_message(c.text, c.arguments).toStdString(), c.shown) << c.text;
}

TEST(ScriptMessage, FollowsTheInstalledCatalogue)
{
    // Translators are only consulted once an application object exists.
    int argc = 1;
    char name[] = "scripting_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    OneMessage catalogue;
    QCoreApplication::installTranslator(&catalogue);
    const QString shown = script_message("no %1 flash chip answered", {"PRG"});
    QCoreApplication::removeTranslator(&catalogue);
    EXPECT_EQ(shown, QString::fromUtf8("PRG フラッシュチップが応答しません"));
    EXPECT_EQ(script_message("no %1 flash chip answered", {"PRG"}), "no PRG flash chip answered");
}

struct ScriptCase {
    const char* body;
    const char* logged;
};

TEST(ScriptMessage, ScriptsRaiseAndPrintThroughTr)
{
    const ScriptCase cases[] = {
        {"print(tr(\"bank %1 of %2\", 3, 8))", "bank 3 of 8"},
        {"print(tr(\"%1 and %2 and %3\", \"PRG\", 1.5, true))", "PRG and 1.5 and true"},
        {"try { throw tr(\"no %1 flash chip answered\", \"CHR\") } catch (e) { print(\"raised: \" + e) }",
         "raised: no CHR flash chip answered"},
        {"try { tr(42) } catch (e) { print(\"raised: \" + e) }", "raised: tr needs the message text first"},
        {"try { tr() } catch (e) { print(\"raised: \" + e) }", "raised: tr needs the message text first"},
    };
    for (const ScriptCase& c : cases) {
        FakeDeviceScope fake;
        ScriptJob job(DumpRom);
        job.set_script(QString("function cpu_dump(d, a, b) { ") + c.body + " }\n");
        const ScriptRun run = job.run();
        EXPECT_TRUE(run.log.contains(QString::fromUtf8(c.logged))) << c.body;
    }
}

}  // namespace
}  // namespace ziriri::test
