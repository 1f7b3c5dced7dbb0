/*
 * Works out how many pages a guide's tables need and flattens the teams of its procedures into one
 * sequence. The iterator builds its list on the first access and then keeps it, so later changes
 * to the teams do not show.
 */
#include "reports/forms/FormTables.h"

#include <algorithm>

namespace vexa::reports::forms {

int QuantidadePaginas(std::initializer_list<TTabelaGuia> tabelas) {
  int paginas = 1;
  for (const TTabelaGuia& tabela : tabelas) {
    // Rounds up in whole numbers: 23 entries at 10 a page give (23 + 9) / 10 = 3. An empty table
    // gives 0 and the minimum of 1 stands. LinhasPorPagina must not be 0.
    paginas =
        std::max(paginas, (tabela.Itens + tabela.LinhasPorPagina - 1) / tabela.LinhasPorPagina);
  }
  return paginas;
}

int QuantidadeEquipe(tiss::binding::IProcedimentosExecutados& procedimentos) {
  const auto lista = procedimentos.Procedimentos();
  int quantidade = 0;
  for (int i = 0; i < lista->Count(); ++i) quantidade += lista->GetItem(i)->Equipe()->Count();
  return quantidade;
}

TEquipeIterator::TEquipeIterator(tiss::binding::IProcedimentosExecutadosPtr procedimentos)
    : FProcedimentos(std::move(procedimentos)) {}

void TEquipeIterator::First() {
  FCurrentPos = 0;
}

bool TEquipeIterator::Next() {
  MapearEquipes();
  // Adding 1 on the left avoids size() - 1, which would wrap around for an empty list.
  if (FCurrentPos + 1 >= FMapeamento.size()) return false;
  ++FCurrentPos;
  return true;
}

tiss::binding::IEquipePtr TEquipeIterator::Equipe() {
  MapearEquipes();
  return FMapeamento.empty() ? nullptr : FMapeamento[FCurrentPos].Equipe;
}

int TEquipeIterator::Sequencia() {
  MapearEquipes();
  return FMapeamento.empty() ? -1 : FMapeamento[FCurrentPos].Seq;
}

void TEquipeIterator::MapearEquipes() {
  if (FInitialized) return;
  const auto lista = FProcedimentos->Procedimentos();
  for (int i = 0; i < lista->Count(); ++i) {
    for (const auto& membro : lista->GetItem(i)->Equipe()->AsReadOnlyList()) {
      FMapeamento.push_back({i + 1, membro});
    }
  }
  FInitialized = true;
}

}  // namespace vexa::reports::forms
