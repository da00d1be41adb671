// The catalogue every caller looks reports up in: by id and by key each finds its own report.
#include "reports/report_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tribolog {
namespace {

TEST(ReportCatalogue, EveryReportIsFoundByItsIdAndItsKey) {
    std::set<std::string> keys;
    for (const ReportDefinition& report : ReportCatalogue()) {
        EXPECT_EQ(&ReportDefinitionOf(report.id), &report) << report.key;
        EXPECT_EQ(FindReportDefinition(report.key), &report);
        EXPECT_TRUE(keys.insert(report.key).second) << report.key;
    }
    EXPECT_EQ(keys.size(), 9u);
    EXPECT_EQ(FindReportDefinition("Monthly"), nullptr);
    EXPECT_EQ(FindReportDefinition(""), nullptr);
}

}  // namespace
}  // namespace tribolog
