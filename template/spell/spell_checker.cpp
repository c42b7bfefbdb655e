/*
 * Holds the spell settings and auto-correct list loaded at construction, and one LoadedDictionary
 * for the chosen language. Every setter goes through apply, which reloads the dictionary only when
 * the language or the user words change, then saves the settings and emits changed. Checking
 * splits the text into words, lets the options and the dictionary's scripts excuse some of them,
 * and asks Hunspell and the user's words about the rest. replacement_for looks up the auto-correct
 * list and carries the typed word's capitals over to the replacement.
 */
#include "template/spell/spell_checker.h"

#include <QLocale>

#include "template/spell/dictionaries.h"
#include "template/spell/loaded_dictionary.h"

namespace velmora::template_editor {

namespace {

// count is the number of letters. upper and lower tell whether any letter has that case, and digit
// whether any character is a digit.
struct Letters {
    int count = 0;
    bool upper = false;
    bool lower = false;
    bool digit = false;
};

Letters letters_of(QStringView word) {
    Letters l;
    for (const char32_t c : word.toUcs4()) {
        if (QChar::isDigit(c)) l.digit = true;
        if (!QChar::isLetter(c)) continue;
        ++l.count;
        // Title-case letters such as U+01C5 count as upper case.
        if (QChar::isUpper(c) || QChar::isTitleCase(c)) l.upper = true;
        if (QChar::isLower(c)) l.lower = true;
    }
    return l;
}

QString default_language() {
    const QStringList installed = available_languages();
    // Tries the system locale's name (e.g. "de_DE") and then en_US. Failing both, it takes the
    // first installed language in sorted order, or an empty string when none is installed.
    for (const QString& candidate : {QLocale::system().name(), QStringLiteral("en_US")})
        if (installed.contains(candidate)) return candidate;
    return installed.value(0);
}

// Upper-cases the first UTF-16 unit only: "teh" gives "Teh".
QString capitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1); }

}  // namespace

SpellChecker::SpellChecker(QObject* parent)
    : QObject(parent), settings_(load_spell_settings()), replacements_(load_replacements()) {
    // A language whose dictionary has since been removed gives way to the default one.
    if (!available_languages().contains(settings_.language)) settings_.language = default_language();
    load_dictionary();
}

SpellChecker::~SpellChecker() = default;

void SpellChecker::load_dictionary() {
    // The old dictionary is dropped first, so a language without files leaves dictionary_ null and
    // has_dictionary() false.
    dictionary_.reset();
    for (const Dictionary& d : installed_dictionaries())
        if (d.language == settings_.language) dictionary_ = LoadedDictionary::open(d);
    if (!dictionary_) return;
    // User words are added again after each load, because Hunspell's additions last only as long
    // as its instance.
    for (const QString& word : settings_.user_words) dictionary_->add(word);
}

void SpellChecker::save_settings() const {
    if (!save_spell_settings(settings_)) qWarning("velmora: cannot write %s", qPrintable(spell_settings_path()));
}

void SpellChecker::apply(const SpellSettings& settings) {
    // Settings that are unchanged are neither saved nor announced.
    if (settings == settings_) return;
    // The enabled and ignore options act in is_word_correct and need no reload. A removed user
    // word leaves Hunspell only when the dictionary is rebuilt.
    const bool reload = settings.language != settings_.language || settings.user_words != settings_.user_words;
    settings_ = settings;
    if (reload) load_dictionary();
    save_settings();
    emit changed();
}

void SpellChecker::set_language(const QString& language) { change(&SpellSettings::language, language); }
void SpellChecker::set_enabled(bool on) { change(&SpellSettings::enabled, on); }
void SpellChecker::set_ignore_digits(bool on) { change(&SpellSettings::ignore_digits, on); }
void SpellChecker::set_ignore_upper_case(bool on) { change(&SpellSettings::ignore_upper_case, on); }

bool SpellChecker::has_dictionary() const { return dictionary_ != nullptr; }

bool SpellChecker::is_word_correct(QStringView word) const {
    const Letters l = letters_of(word);
    // Words of fewer than two letters, such as "a", "x1" or "42", are always accepted.
    if (l.count < 2) return true;
    if (l.digit && settings_.ignore_digits) return true;
    // With the option set, "HTML" is accepted because it has no lower-case letter, but "Html" is
    // still checked.
    if (l.upper && !l.lower && settings_.ignore_upper_case) return true;
    // Reached only from misspelt_words, which returns early when no dictionary is loaded.
    if (!dictionary_->covers_script_of(word)) return true;
    // The user-word list also covers words the codec could not encode, which add() could not give
    // to Hunspell.
    return dictionary_->spell(word.toString()) || settings_.user_words.contains(word);
}

QList<WordSpan> SpellChecker::misspelt_words(QStringView text) const {
    QList<WordSpan> misspelt;
    if (!dictionary_) return misspelt;
    for (const WordSpan& w : split_words(text))
        if (!is_word_correct(text.mid(w.start, w.length))) misspelt.append(w);
    return misspelt;
}

// Also true for empty text or when no dictionary is loaded.
bool SpellChecker::is_correct(QStringView text) const { return misspelt_words(text).isEmpty(); }

QStringList SpellChecker::suggestions(const QString& word) const {
    return dictionary_ ? dictionary_->suggest(word) : QStringList();
}

void SpellChecker::add_to_dictionary(const QString& word) {
    const QString added = word.trimmed();
    // Trimmed duplicates are ignored, so adding "word " twice stores one entry and emits once.
    if (added.isEmpty() || settings_.user_words.contains(added)) return;
    settings_.user_words.append(added);
    // Added to the loaded Hunspell at once instead of reloading; changed lets highlighters check
    // again.
    if (dictionary_) dictionary_->add(added);
    save_settings();
    emit changed();
}

void SpellChecker::set_replacements(const Replacements& replacements) {
    // Saved without emitting changed, since the list affects typing but not which words are
    // marked.
    if (replacements == replacements_) return;
    replacements_ = replacements;
    if (!save_replacements(replacements_)) qWarning("velmora: cannot write %s", qPrintable(auto_correct_path()));
}

QString SpellChecker::replacement_for(const QString& word) const {
    const auto find = [&](const QString& from) {
        for (const Replacement& r : replacements_)
            if (r.from == from) return r.to;
        return QString();
    };
    // An exact entry comes first, so an entry for "Teh" wins over the lower-case rule.
    if (const QString exact = find(word); !exact.isEmpty()) return exact;
    const QString lower = word.toLower();
    // An all lower-case word with no exact entry has nothing else to try.
    if (lower == word) return {};
    const QString replacement = find(lower);
    if (replacement.isEmpty()) return {};
    // A word of several capitals takes a capitalised replacement: "TEH" gives "THE". A single
    // capital such as "I" falls through to the rule below.
    if (word.size() > 1 && word == word.toUpper()) return replacement.toUpper();
    // "Teh" equals capitalised("teh") and gives "The"; mixed case such as "tEh" gets no
    // replacement.
    return word == capitalised(lower) ? capitalised(replacement) : QString();
}

}  // namespace velmora::template_editor
