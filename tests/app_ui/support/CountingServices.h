#pragma once

#include "app/ui/Services.h"

namespace zelvano::ui::test {

// The program's services that count the validations the windows record, and do nothing else.
class TValidationCountingServices : public IProgramServices {
 public:
  void RecordValidation(const vexa::tiss::binding::IArquivoTissPtr&, const std::string&,
                        unsigned) override {
    ++Validations;
  }
  int Validations = 0;
};

}  // namespace zelvano::ui::test
