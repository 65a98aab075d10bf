#include "registration/registration.h"

#include "db/db_query.h"
#include "db/db_read_ahead.h"
#include "db/db_transaction.h"
#include "db/production_tables.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/lookup_messages.h"
#include "registration/registration_entry.h"
#include "registration/registration_statements.h"
#include "text/blank_trim.h"
#include "text/number_format.h"
#include "text/status_code.h"

#include <cmath>

namespace {

// Whether the roll may still be registered, read under the save's lock: another station may have
// merged it, or another program shipped it, since the lookup; marking it inspected then would
// bring a merged roll back as a roll of its own while its weight stays with the roll it went
// into. Judged as the lookup judges it, on every production row of the number.
std::optional<Registration::SaveOutcome> rollRefusal(DbQuery &query, const QString &sql)
{
    using Outcome = Registration::SaveOutcome;
    if (!query.OpenQuery(sql)) {
        query.CloseQuery();
        return Outcome::NotSaved;
    }
    std::optional<Outcome> refusal = query.IsEof() ? std::optional(Outcome::Missing) : std::nullopt;
    for (; !query.IsEof(); query.MoveNext()) {
        if (statusIs(query.ColumnText(0), production::kShipped))
            refusal = Outcome::Shipped;
        else if (statusIs(query.ColumnText(1), production::kMerged) && refusal != Outcome::Shipped)
            refusal = Outcome::Merged;
    }
    query.CloseQuery();
    return refusal;
}

// Whether the row the save is about to write is as the panel found it, read under the save's
// lock; with others, also the weights other programs keep beside the station's. An insert needs the roll
// still without a row for the day: another station may have registered it since the panel
// opened, and a second row would stand beside its. An update needs the row still there under the
// card's lot: one deleted meanwhile, or written by another program under another lot, would
// be matched by nothing and the save would report a success that wrote nothing.
bool rowAsOpened(DbQuery &query, const QString &sql, bool inserting, WeightOthers *others)
{
    if (!query.OpenQuery(sql)) {
        query.CloseQuery();
        return false;
    }
    const bool found = !query.IsEof();
    for (int k = 0; others && k < kDefectKindCount; ++k) {
        const int column = lockedOthersColumn(k);
        (*others)[k] = found && column >= 0 ? numberFromText(query.ColumnText(column)).value_or(0) : 0;
    }
    query.CloseQuery();
    return found != inserting;
}

// A stored value against the one written: counts are whole, weights are kept to hundredths.
bool sameValue(const QString &stored, const QString &written)
{
    const std::optional<double> a = numberFromText(stored);
    const std::optional<double> b = numberFromText(written);
    return a.value_or(0) == b.value_or(0) || (a && b && std::fabs(*a - *b) < 0.005);
}

}  // namespace

Registration::SaveOutcome Registration::save(RegistrationEntry save, const ValuesFor &values)
{
    // An insert whose commit went unanswered may be there after all: the row is then this
    // inspector's, and the save updates it instead of being refused as registered meanwhile.
    if (unconfirmed_ && unconfirmed_->panel == save.panel && unconfirmed_->key == save.key) {
        if (const std::optional<bool> there = writtenIsThere(*unconfirmed_)) {
            if (*there && unconfirmed_->inserting() && save.inserting()) {
                save.RegistrationMode = QLatin1String(kUpdateMode);
                registrationMode_ = save.RegistrationMode;
            }
            unconfirmed_.reset();
        }
    }
    const SaveOutcome outcome = writeRegistration(save, values);
    if (outcome != SaveOutcome::Unknown)
        return outcome;
    // The link died on the commit: what is in the database now says whether it went through.
    if (const std::optional<bool> there = writtenIsThere(save))
        return *there ? SaveOutcome::Saved : SaveOutcome::NotSaved;
    unconfirmed_ = save;
    return SaveOutcome::NotSaved;
}

Registration::SaveOutcome Registration::writeRegistration(RegistrationEntry &save, const ValuesFor &values)
{
    DbQuery *query = w.query();
    if (!query)
        return SaveOutcome::NotSaved;
    DbTransaction transaction(*query);
    if (!transaction.begun())
        return SaveOutcome::NotSaved;
    const bool weights = save.panel == RegistrationPanel::Weights;
    // Both locked reads go as one batch, with the transaction's begin.
    const QString statusSql = RollStatusQuery(save.key.rollNumber, true);
    const QString rowSql = RegistrationRowLockQuery(save.key, !save.inserting(), weights);
    DbReadAhead ahead(query, {statusSql, rowSql});
    if (const std::optional<SaveOutcome> refusal = rollRefusal(*query, statusSql))
        return *refusal;
    WeightOthers others{};
    if (!rowAsOpened(*query, rowSql, save.inserting(), weights ? &others : nullptr))
        return SaveOutcome::NotSaved;
    const std::optional<KindValues> written = values(others);
    if (!written)
        return SaveOutcome::NotSaved;
    save.values = *written;
    const QString statement = weights ? (save.inserting() ? WeightInsertStatement(save.key, save.values)
                                                          : WeightUpdateStatement(save.key, save.values))
                                      : (save.inserting() ? CountInsertStatement(save.key, save.values)
                                                          : CountUpdateStatement(save.key, save.values));
    if (!query->ExecuteStatement(statement))
        return SaveOutcome::NotSaved;
    // The weight save has always sent its status statement as a query; it is closed once the
    // transaction has ended either way.
    const bool marked = weights ? query->OpenQuery(WeightStatusStatement(save.key.rollNumber))
                                : query->ExecuteStatement(CountStatusStatement(save.key.rollNumber));
    const bool saved = marked && transaction.commit();
    if (weights)
        query->CloseQuery();
    if (saved)
        return SaveOutcome::Saved;
    return transaction.outcomeUnknown() ? SaveOutcome::Unknown : SaveOutcome::NotSaved;
}

std::optional<bool> Registration::writtenIsThere(const RegistrationEntry &save)
{
    DbQuery *query = w.query();
    if (!query)
        return std::nullopt;
    const QString rowSql = WrittenRowQuery(save.key, save.panel == RegistrationPanel::Weights, !save.inserting());
    const QString statusSql = RollStatusQuery(save.key.rollNumber, false);
    DbReadAhead ahead(query, {rowSql, statusSql});
    if (!query->OpenQuery(rowSql)) {
        query->CloseQuery();
        return std::nullopt;
    }
    bool there = !query->IsEof();
    for (int k = 0; there && k < kDefectKindCount; ++k)
        there = sameValue(query->ColumnText(k), save.values[k]);
    // An insert names its inspector as CHECKER, an update as UP_SCODE.
    there = there && trimBlanks(query->ColumnText(save.inserting() ? 13 : 14)) == save.key.inspector;
    query->CloseQuery();
    if (!query->OpenQuery(statusSql)) {
        query->CloseQuery();
        return std::nullopt;
    }
    bool inspected = !query->IsEof();
    for (; !query->IsEof(); query->MoveNext())
        inspected = inspected && statusIs(query->ColumnText(1), production::kInspected);
    query->CloseQuery();
    return there && inspected;
}

void Registration::finishSave(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::Saved:
        showSaved(w.messages());
        returnToInspectorPanel();
        return;
    // The panel stays open with what was typed, as after a failed save.
    case SaveOutcome::Shipped:
        return showRollShippedMessage(w.messages());
    case SaveOutcome::Merged:
        return showRollMergedMessage(w.messages());
    case SaveOutcome::Missing:
        return showRollNotFoundMessage(w.messages());
    case SaveOutcome::NotSaved:
    case SaveOutcome::Unknown:
        return showSaveFailed(w.messages());
    }
}

void Registration::returnToInspectorPanel()
{
    // The boxes keep their text; the next opening of a panel empties them.
    w.ui.TxtBarcode->setText(QString());
    w.ui.SPPoor->hide();
    w.ui.SPBarcode->hide();
    w.showPanel(w.ui.SPWORKER);
}
