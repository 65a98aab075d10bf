/*
 * Fills the roll card panel from one looked-up row. It shows the panel, hides its two sub-panels
 * and the merge panel, then writes the descriptive labels, the formatted weights and piece count,
 * the roll number and the hidden key labels.
 */
#include "lookup/roll_lookup.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "lookup/roll_card_fields.h"
#include "lookup/roll_lookup_query.h"
#include "text/number_format.h"

#include <QLabel>
#include <QPushButton>

void RollLookup::showRollCard(const RollRow &row)
{
    Controls &ui = w.ui;
    // A card already on view stays where it is, so a second lookup only rewrites its labels.
    w.showPanel(ui.SPPoor);
    ui.SPPoor_SUB1->hide();
    ui.SPPoor_SUB2->hide();
    ui.SPFAB_MERGE->hide();

    ui.LBDPoor[0]->setText(row.SNAME);
    ui.LBDPoor[1]->setText(row.STYLE_NO);
    ui.LBDPoor[2]->setText(row.WS_NAME);
    ui.LBDPoor[3]->setText(row.GUBUN_NAME);
    ui.LBDPoor[4]->setText(row.LOT_NO);
    ui.LBDPoor[5]->setText(row.JOB_DATE);
    ui.LBDPoor[6]->setText(row.MACH_NAME);
    ui.LBDPoor[7]->setText(row.CHIM_SU);
    ui.LBDPoor[8]->setText(formatNumber(row.WEIGHT, u"#0.00"));
    ui.LBDPoor[9]->setText(formatNumber(row.BAD_KG, u"#0.00"));
    // This is left empty when either weight text does not parse as a number.
    ui.LBDPoor[10]->setText(netWeightText(row.WEIGHT, row.BAD_KG));
    ui.LBDPoor[11]->setText(formatNumber(row.G_TOT, u"#0"));
    // The box is read again here, upper-cased and without trailing blanks.
    ui.LBDPoor[14]->setText(rollNumberOf(ui.TxtBarcode->text()));
    ui.LBLPoor[34]->setText(row.MACH_CODE);
    ui.LBLPoor[35]->setText(row.ORD_SERL);
    ui.LBLPoor[36]->setText(row.DAY_GUBUN);
    // Label 37 is not written here.
    ui.LBLPoor[38]->setText(checkerCodeOf(ui.LBLWORKER->text()));
}
