#pragma once

#include <initializer_list>
#include <vector>

#include "tiss/model/GuiaPartInterfaces.h"

// The tables of the guide forms: a guide prints as many pages as its longest table needs, each
// page repeating the guide's other boxes; the rows of a table continue from page to page.
namespace vexa::reports::forms {

// The entries of one table of a guide and the rows a page has for them.
struct TTabelaGuia {
  int Itens = 0;
  int LinhasPorPagina = 1;
};

// max(ceil(Itens / LinhasPorPagina)) over the tables, at least 1.
int QuantidadePaginas(std::initializer_list<TTabelaGuia> tabelas);

// The rows of one page of a table: from the entry `proximo` (0-based, counted over the whole
// guide) on, at most `linhas` rows, each filled by fill(row on the page from 1, entry);
// `proximo` moves past them.
template <class Fill>
void PreencherLinhas(int& proximo, int total, int linhas, Fill&& fill) {
  for (int linha = 1; linha <= linhas && proximo < total; ++linha, ++proximo) {
    fill(linha, proximo);
  }
}

// The number of team entries of the procedures: the sum of the sizes of their teams.
int QuantidadeEquipe(tiss::binding::IProcedimentosExecutados& procedimentos);

// The members of the teams of all procedures, in one sequence: procedure by procedure, each
// team in order. The list is built at first use.
class TEquipeIterator {
 public:
  explicit TEquipeIterator(tiss::binding::IProcedimentosExecutadosPtr procedimentos);

  void First();
  // Moves to the next entry; false, staying put, on the last one.
  bool Next();
  // The entry at the position; nothing when there is no entry.
  tiss::binding::IEquipePtr Equipe();
  // The 1-based position in the guide of the entry's procedure; -1 when there is no entry.
  int Sequencia();

  // The team rows of one page: the next `linhas` entries, each filled by fill(row on the page
  // from 1, member, Sequencia). Every entry is printed once over the guide's pages; the pages
  // after the last entry get no rows.
  template <class Fill>
  void PreencherLinhas(int linhas, Fill&& fill) {
    for (int linha = 1; linha <= linhas && !FTodosImpressos; ++linha) {
      const tiss::binding::IEquipePtr membro = Equipe();
      if (!membro) {
        FTodosImpressos = true;
        return;
      }
      fill(linha, *membro, Sequencia());
      if (!Next()) FTodosImpressos = true;
    }
  }

 private:
  struct TMapeamentoEquipe {
    int Seq = 0;
    tiss::binding::IEquipePtr Equipe;
  };

  void MapearEquipes();

  tiss::binding::IProcedimentosExecutadosPtr FProcedimentos;
  std::vector<TMapeamentoEquipe> FMapeamento;
  std::size_t FCurrentPos = 0;
  bool FInitialized = false;
  bool FTodosImpressos = false;
};

}  // namespace vexa::reports::forms
