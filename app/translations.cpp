/*
 * Chooses the interface language from the environment, sets it as the default locale and installs
 * one catalogue for it. Lookups go through a translator that strips namespace qualifiers from the
 * context. A translator that finds no file is deleted and the miss is printed to standard error.
 */
#include "app/translations.h"

#include <cstdio>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/paths.h"

namespace velmora::app {

InterfaceLanguage interface_language() {
    // Trimmed and lower-cased first, so " EN_US " means English, while "english" means Chinese, as
    // does an unset variable.
    const QString chosen = qEnvironmentVariable("VELMORA_LANG").trimmed().toLower();
    if (chosen == QLatin1String("en") || chosen.startsWith(QLatin1String("en_")))
        return InterfaceLanguage::English;
    return InterfaceLanguage::Chinese;
}

namespace {

// The catalogue names a class's texts by the class name alone (the translation tools do not
// follow "namespace a::b" blocks), while tr() asks with the qualified name ("velmora::shell::
// TMainForm"): the namespaces are left out of the question.
class UnqualifiedTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        const char* name = context;
        // The name starts after the last "::", e.g. "velmora::shell::TMainForm" asks for
        // "TMainForm"; a null context stays null.
        for (const char* c = context; c && *c; ++c)
            if (c[0] == ':' && c[1] == ':') name = c + 2;
        return QTranslator::translate(name, source, disambiguation, n);
    }
};

void load(QCoreApplication& application, const QLocale& locale, const QString& name, const QString& folder) {
    auto* translator = new UnqualifiedTranslator(&application);
    if (translator->load(locale, name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
        return;
    }
    delete translator;
    std::fprintf(stderr, "velmora: 找不到界面语言文件 %s_%s.qm (在 %s 中)\n", qPrintable(name),
                 qPrintable(locale.name()), qPrintable(folder));
}

}  // namespace

void install_translations(QCoreApplication& application) {
    // English needs only the program's own catalogue, since its texts are written in Chinese;
    // Chinese needs only Qt's catalogue for Qt's own texts.
    if (interface_language() == InterfaceLanguage::English) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QLocale::setDefault(english);
        load(application, english, QStringLiteral("velmora"), data_dir() + QStringLiteral("/translations"));
        return;
    }
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    load(application, chinese, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace velmora::app
