/*
 * Holds a document's pages behind a maker function, so stored pages and pages drawn on request are
 * read alike.
 */
#include "reports/page/PageModel.h"

namespace vexa::reports::page {

TPageDocument::TPageDocument(std::string title, TPageSize size, int pageCount, TPageMaker makePage)
    : FTitle(std::move(title)),
      FSize(size),
      FPageCount(pageCount),
      FMakePage(std::move(makePage)) {}

TPage TPageDocument::Page(int index) const {
  return FMakePage(index);
}

TPageDocument::TPageMaker StoredPages(std::vector<TPage> pages) {
  // Copies of the maker share one constant vector; the index is not checked.
  return [pages = std::make_shared<const std::vector<TPage>>(std::move(pages))](int index) {
    return (*pages)[static_cast<std::size_t>(index)];
  };
}

}  // namespace vexa::reports::page
