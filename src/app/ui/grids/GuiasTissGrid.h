#pragma once

#include <QStringList>
#include <span>
#include <vector>

#include "app/ui/grids/RowTableModel.h"
#include "reports/rows/GuiaTissRows.h"

// The guides grid of a guide batch: its bands and columns over the listing's rows.
namespace zelvano::ui::grids {

using vexa::reports::rows::TGuiaTissRow;
using TGuiasTissModel = TRowTableModel<TGuiaTissRow>;

// "DADOS DA GUIA", "DADOS DO BENEFICIÁRIO", "DADOS DA AUTORIZAÇÃO".
const QStringList& GuiasTissBands();
inline constexpr int kBandaAutorizacao = 2;
std::span<const TGridColumn<TGuiaTissRow>> GuiasTissColumns();

// The authorisation band is hidden only for a batch of consultation guides alone.
bool MostraBandaAutorizacao(const std::vector<TGuiaTissRow>& rows);

}  // namespace zelvano::ui::grids
