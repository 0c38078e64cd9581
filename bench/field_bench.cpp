// SPDX-License-Identifier: MIT
// What an assistive tool's questions cost in the MAC field, full to its
// bound (2047 characters) in Latin, Arabic with Latin, and Thai: one
// character's box against the box of the whole text (GetRangeExtents),
// and an edit from outside that fits against one far over the bound
// (50 MiB of text), which is refused. Runs on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>

#include "qt-window/Accessibility.h"
#include "qt-window/FieldAccessible.h"
#include "qt-window/MacEdit.h"
#include "settings/IniText.h"

namespace {

using vekkar::FieldAccessible;

const QString& Unit(int script) {
    static const QString units[] = {QStringLiteral("a"), QStringLiteral("\u0639a"), QStringLiteral("\u0E01")};
    return units[script];
}

// The MAC field holding 2047 characters of `script`, and its accessible side.
struct FullField {
    vekkar::MacEdit mac{vekkar::kMaxIniValueLength * 4, nullptr};
    FieldAccessible* field = nullptr;
    explicit FullField(int script) {
        QString text;
        while (text.size() < 2047) text += Unit(script);
        text.truncate(2047);
        mac.resize(200, 24);
        mac.setText(text);
        field = dynamic_cast<FieldAccessible*>(QAccessible::queryAccessibleInterface(&mac));
    }
};

void SetScriptLabel(benchmark::State& state) {
    static const char* names[] = {"Latin", "Arabic and Latin", "Thai"};
    state.SetLabel(names[state.range(0)]);
}

void BM_CharacterRect(benchmark::State& state) {
    FullField full(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(full.field->characterRect(1023));
    SetScriptLabel(state);
}
BENCHMARK(BM_CharacterRect)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_RangeRectOfTheWholeText(benchmark::State& state) {
    FullField full(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(full.field->rangeRect(0, 1 << 30));
    SetScriptLabel(state);
}
BENCHMARK(BM_RangeRectOfTheWholeText)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_EditThatFits(benchmark::State& state) {
    vekkar::MacEdit mac(vekkar::kMaxIniValueLength, nullptr);
    auto* field = dynamic_cast<FieldAccessible*>(QAccessible::queryAccessibleInterface(&mac));
    const QString text(2000, QLatin1Char('a'));
    for (auto _ : state) field->replaceText(0, 1 << 30, text);
}
BENCHMARK(BM_EditThatFits)->Unit(benchmark::kMicrosecond);

void BM_EditOverTheBound(benchmark::State& state) {
    vekkar::MacEdit mac(vekkar::kMaxIniValueLength, nullptr);
    mac.setText(QStringLiteral("001A2B3C4D5E"));
    auto* field = dynamic_cast<FieldAccessible*>(QAccessible::queryAccessibleInterface(&mac));
    const QString text(25 << 20, QLatin1Char('a'));  // 50 MiB of UTF-16
    for (auto _ : state) field->replaceText(0, 1 << 30, text);
    if (mac.text() != QStringLiteral("001A2B3C4D5E")) state.SkipWithError("the edit over the bound was taken");
}
BENCHMARK(BM_EditOverTheBound)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vekkar::InstallAccessibility();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
