// Each test keeps the user's settings and own dictionaries in folders of its own, and checks in
// US English unless it says otherwise.
#pragma once

#include <memory>
#include <ostream>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "template/spell/dictionaries.h"
#include "template/spell/spell_checker.h"

// Test failures show strings as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmora::testing {

class SpellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config_.isValid() && data_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        ASSERT_TRUE(template_editor::available_languages().contains(QStringLiteral("en_US")))
            << "the US English dictionary (hunspell-en-us) is not installed";
    }

    // Checking en_US, turned on (it starts off).
    std::unique_ptr<template_editor::SpellChecker> english_checker() {
        auto checker = std::make_unique<template_editor::SpellChecker>();
        checker->set_language(QStringLiteral("en_US"));
        checker->set_enabled(true);
        return checker;
    }

    QTemporaryDir config_;
    QTemporaryDir data_;
};

}  // namespace velmora::testing
