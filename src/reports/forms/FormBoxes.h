#pragma once

#include "reports/forms/FormLayout.h"
#include "tiss/model/GuiaPartInterfaces.h"

// Groups of boxes that several ANS guide forms print alike: the same values in the same order,
// at box numbers that each form gives.
namespace vexa::reports::forms {

// Boxes 1, 2 and 4 to 7 of the SP/SADT, hospitalisation summary and dental forms: the
// operator's registration, the provider's guide number and the authorisation. Box 3 is each
// form's own.
void PreencherIdentificacaoGuia(tiss::binding::IGuiaCabecalho& cabecalho,
                                tiss::binding::IDadosAutorizacao& autorizacao, TFormRecord& dto);

// Boxes 8 and 10 to 12 of the SP/SADT and hospitalisation summary forms: card number, name,
// national health card and newborn care. Box 9, the card's validity, stays empty.
void PreencherBeneficiario(tiss::binding::IDadosBeneficiario& beneficiario, TFormRecord& dto);

// Row `linha` of the twelve boxes of an executed procedure from box `primeira` on: the row
// label (the procedure's number in the guide, with `digitosRotulo` digits in its field name)
// and the date, start and end times, table, code, description, quantity, access route,
// technique, reduction or increase factor, unit value and total value.
void PreencherProcedimentoExecutado(tiss::binding::IProcedimento& procedimento, int primeira,
                                    int linha, int numero, int digitosRotulo, TFormRecord& dto);

// Row `linha` of the eight boxes of a team member from box `primeira` on: the number of its
// procedure, degree of participation, code or CPF, name, council, council number, state and
// CBO.
void PreencherMembroEquipe(tiss::binding::IEquipe& membro, int primeira, int linha, int sequencia,
                           TFormRecord& dto);

}  // namespace vexa::reports::forms
