// Reads the state of a reporting campaign from the database in a few selects over the whole year
// (institutions, forms, the keys of the stored figures grouped by table and save, approvals,
// control outcomes, table locks), never one select per institution: a region of well over a
// thousand institutions opens in a moment.
//
// Annual: the institutions of lpu (keys above 1000) open in the year, their forms from their form
// list (an empty list: every form in force), figures in data_obl, approvals in utver_form.
// Quarterly (period 1 to 7): the institutions of lpu_kvartal (keys above 100) open in the year, the
// quarterly forms in force (narrowed by the year's form list where lpu_kvartal keeps one), figures
// in data_kvartal of the period; quarterly forms are not approved.
// An institution belongs to the first district (in the districts' order) whose consolidation its
// membership names; the others are listed under "Вне районов".
#pragma once

#include "campaign/CampaignStatus.h"

namespace db {
class Transaction;
}

namespace campaign {

struct StatusRequest
{
    int year = 0;
    int period = 0; // 0: the annual report
};

CampaignStatus readCampaignStatus(db::Transaction& tr, const StatusRequest& request);

// Whether a form list (lpu.form: ":30:12:", "+30,12;" …) names the form; an empty list names every form.
bool formListNames(const QString& formList, int forma);

// The caption of institutions of no district.
QString noDistrictName();

} // namespace campaign
