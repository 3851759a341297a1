// The cache gives the evaluator exactly the answers of the source behind it, asking each once.
#include "ControlFixture.h"

#include "control/CachingFigureSource.h"
#include "control/RuleEvaluator.h"
#include "ui/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace control;

TEST(CachingFigureSource, SameResultsWithEachRowReadOnce)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    MemoryFigureSource memory;
    MemoryFigureSource behindCache;
    testfixture::fillControlFigures(memory);
    testfixture::fillControlFigures(behindCache);
    // The cache wraps behindCache, a second source filled with the same figures, so behindCache's
    // read and expand counters show only what the cache passes on; memory serves the uncached
    // evaluator.
    CachingFigureSource cache(behindCache);
    ui::ScriptedPrompter prompter;
    RuleEvaluator direct(memory, prompter, russian);
    RuleEvaluator cached(cache, prompter, russian);
    const EvalScope scope{testfixture::Lpu, ReportMode::Year, testfixture::Year, 0};
    const QStringList sides = {"30,1000,1S3,3", "30,1000,1.2,3+30,1000,3.4,3", "30,1000,1+2,3.4",
                               "30,1000,2,3+30,1000,3,3*30,1000,2,3", "30,1000,1S3,3-30,1000,1,3"};
    // The second pass must be answered wholly from the cache, so the counts checked after the loop
    // stay what a single pass needs.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& side : sides) {
            const SideResult a = direct.evaluate(side, scope);
            const SideResult b = cached.evaluate(side, scope);
            EXPECT_EQ(a.value, b.value) << side.toStdString();
            EXPECT_EQ(a.list, b.list);
            EXPECT_EQ(a.rows, b.rows);
        }
    }
    // Rows 1, 2, 3, 4 and the expansions of 1S3, 1.2, 3.4 and 1+2 were asked once each.
    EXPECT_EQ(behindCache.readCount(), 4);
    EXPECT_EQ(behindCache.expandCount(), 4);

    // After clear the next read reaches behindCache again: the count goes 4, then 5 and 6 as each
    // failing read is forwarded, so a thrown error leaves no entry behind.
    cache.clear();
    behindCache.failReadsOf(30, 1000, 2);
    EXPECT_THROW(cache.readDataKvartal(testfixture::Year, 0, testfixture::Lpu, 30, 1000, 2),
                 FigureSourceError);
    EXPECT_THROW(cache.readDataKvartal(testfixture::Year, 0, testfixture::Lpu, 30, 1000, 2),
                 FigureSourceError);
    EXPECT_EQ(behindCache.readCount(), 6); // failures are asked again, not remembered
}
