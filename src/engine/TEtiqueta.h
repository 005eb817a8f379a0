/*
 * Carries one label request as plain data, with no checks of its own; TGeraEtiquetaTesteira copies
 * the record when a run is created and applies its rules to that copy. Numbers, flags and strings
 * therefore belong to the run, and the counters it advances do not change in the requester's
 * record. The shared_ptr members are different: a copy points at the same objects, so whatever a
 * run does to them is also visible to the requester.
 */
#pragma once
// The label request: everything a requester tells the label engine, plus the
// fields the engine writes as it works (iteracaoEtiquetas, retornoValidacaoTesteira,
// idLoteEntradaGerado, producao, numeroCaixa, codigoFabricaCodBar and the
// raw-material return counters). A plain record passed by value; the screen
// objects, datasets and the slaughter-lot list are shared with the requester.
// Numbers follow the system's types: float80 fields are long double.

#include <cstdint>
#include <memory>
#include <string>

#include "db/Dataset.h"
#include "db/Value.h"
#include "engine/ScreenObjects.h"
#include "engine/TLoteAbate.h"

namespace kirva::engine {

// The trailing numbers follow declaration order, from 1 to 115. A positional brace initialisation
// depends on that same order, so moving a field in the middle would shift the values after it.
struct TEtiqueta {
    std::shared_ptr<TGauge> BarraProgressao;                      // 1
    std::shared_ptr<TStatusBar> BarraStatus;                      // 2
    std::shared_ptr<db::Dataset> Q_Rastreabilidade;               // 3
    std::shared_ptr<db::Dataset> Q_Resumo;                        // 4
    std::shared_ptr<db::Dataset> Q_BuscaPallet;                   // 5
    std::shared_ptr<db::Dataset> Q_SaldoProducao;                 // 6
    // prepararExecucao sets this to 0 and processLabel raises it before doing anything else, so
    // the first label sees 1. A value above 1 is what makes a later label draw its own box number.
    std::int32_t iteracaoEtiquetas = 0;                           // 7
    bool geraLoteEntrada = false;                                 // 8
    bool geraProducaoAutomatica = false;                          // 9
    bool validaTesteira = false;                                  // 10
    // Makes printWithLayouts set the second-copy mark before printing and take it back when the
    // print job returns false.
    bool seta2ViaImpressa = false;                                // 11
    db::Value idMotivoSegundaVia;                                 // 12
    bool validaPcPrdRastreabilidade = false;                      // 13
    bool atualizaPrateleira = false;                              // 14
    // When false, CriarEtq takes a ticket of the global lock and the run waits for earlier
    // direct-print runs. When true, the run starts without queueing.
    bool usaSpoolImpressora = false;                              // 15
    // When false, a valid label is still recorded and still reaches the weighing confirmation;
    // only the print jobs are skipped.
    bool imprimeTesteira = false;                                 // 16
    bool utilizaRendimento = false;                               // 17
    bool OrdemProducaoGenerica = false;                           // 18
    // Rewritten for each label, so after three completed labels it holds the outcome of the third
    // alone. The outcome of each label is kept in the run's report.
    bool retornoValidacaoTesteira = false;                        // 19
    // Number of passes of the label loop; prepararExecucao turns zero or a negative count into 1.
    // For internal labels the constructor moves the count to quantidadeEtiquetasInternas_ and
    // leaves 1 here, so a request for 24 makes one pass with 24 kept aside.
    std::int32_t qtdEtiquetas = 0;                                // 20
    bool validaQtdMinima = false;                                 // 21
    std::int32_t qtdPcMinima = 0;                                 // 22
    bool validaQtdMaxima = false;                                 // 23
    std::int32_t qtdPcMaxima = 0;                                 // 24
    bool validaPesoMinimoMaximo = false;                          // 25
    long double pesoMinimo = 0;                                   // 26
    long double pesoMaximo = 0;                                   // 27
    bool ImprimePallet = false;                                   // 28
    // Ids held as double are exact for whole numbers up to 2^53; beyond that, neighbouring ids can
    // become equal.
    double PreEtiquetaID = 0;                                     // 29
    double PreEtiquetaQtdePecas = 0;                              // 30
    std::string PreEtiquetasLeitura;                              // 31
    // Emptied at the start of each label. An entry left over from box 1 would otherwise still be
    // here if box 2 had to be undone.
    db::Value idLoteEntradaGerado;                                // 32
    std::string origemProcessoLinha;                              // 33
    std::string operacaoProcessoTela;                             // 34
    double sequencialProduto = 0;                                 // 35
    std::string codigoProduto;                                    // 36
    std::string unidadeMedidaProduto;                             // 37
    std::string tipoPrateleira;                                   // 38
    std::string portaImpressora;                                  // 39
    std::int32_t qtdPC = 0;                                       // 40
    bool validaTara = false;                                      // 41
    long double tara = 0;                                         // 42
    long double taraEmbalagem = 0;                                // 43
    long double taraCaixa = 0;                                    // 44
    bool validaPeso = false;                                      // 45
    // Taken off pesoRetornoMateriaPrima once per return label, after a conversion to double that
    // may round it where long double is wider.
    long double pesoLiquido = 0;                                  // 46
    long double pesoBruto = 0;                                    // 47
    db::TDateTime dataProducao;                                   // 48
    db::TDateTime dataImpressa;                                   // 49
    bool validarDataValidade = false;                             // 50
    db::TDateTime dataValidade;                                   // 51
    db::Value dataAbate;                                          // 52
    db::Value dataCongelamento;                                   // 53
    db::Value sexo;                                               // 54
    std::int32_t producao = 0;                                    // 55
    std::int32_t reimpressao = 0;                                 // 56
    std::int32_t reprocessamento = 0;                             // 57
    std::int32_t reclassificacao = 0;                             // 58
    double tipoMovimento = 0;                                     // 59
    std::string especieMovimento;                                 // 60
    // "ISENTO", in upper or lower case, is kept for the whole run. Any other given number serves
    // the first label only: with "500" and three labels, label 1 uses 500 and labels 2 and 3 draw
    // new numbers. An empty value draws one from the first label on.
    std::string numeroCaixa;                                      // 61
    std::string codigoSif;                                        // 62
    double numeroLote = 0;                                        // 63
    double idParametroLote = 0;                                   // 64
    db::Value idLocalProducao;                                    // 65
    db::Value tipoEmbalagem;                                      // 66
    db::Value idOrdemVenda;                                       // 67
    db::Value sequencialPedido;                                   // 68
    db::Value idTabelaPcp;                                        // 69
    db::Value idItemTabelaPcp;                                    // 70
    db::Value idLoteAnteriorRep;                                  // 71
    std::string cracha;                                           // 72
    db::Value idCarcacaPesagem;                                   // 73
    db::Value idLoteEntrada;                                      // 74
    std::int32_t banda = 0;                                       // 75
    // The only id declared long double; copying it into a double, the type of idProcesso and
    // idParametroLote, may round it where long double is wider.
    long double idLinhaProducao = 0;                              // 76
    db::Value codigoEmpresa;                                      // 77
    bool validaIdiomaProduto = false;                             // 78
    db::Value idIdioma;                                           // 79
    double idLayoutImpressao = 0;                                 // 80
    double idLayoutImpressaoSecundaria = 0;                       // 81
    bool imprimeCodigoFabricaCodBar = false;                      // 82
    std::string codigoFabricaCodBar;                              // 83
    std::string sqlFixaImpressao;                                 // 84
    db::Value codigoCliente;                                      // 85
    db::Value codigoProdutoSimilar;                               // 86
    db::Value sequencialProdutoSimilar;                           // 87
    db::Value idPallet;                                           // 88
    db::Value idGancheira;                                        // 89
    std::int16_t atualizaLoteAbate = 0;                           // 90
    std::string nomeTerminal;                                     // 91
    // Copies of the request share this one list, and its items are unique_ptr, so they cannot be
    // duplicated. An item freed through one copy is gone for all of them, the requester's
    // included.
    std::shared_ptr<TLoteAbateList> listaLoteAbate;               // 92
    double pesoPadraoReal = 0;                                    // 93
    bool utilizaProcessoProducao = false;                         // 94
    double idProcesso = 0;                                        // 95
    std::string agruparProcesso;                                  // 96
    std::shared_ptr<TPanel> pnlConfirmaPesagem;                   // 97
    std::shared_ptr<TTimer> TimerConfirmaPesagem;                 // 98
    double qtdeVara = 0;                                          // 99
    double idRecipienteIndustrial = 0;                            // 100
    double taraTotalVara = 0;                                     // 101
    double pesoRecipiente = 0;                                    // 102
    std::shared_ptr<db::Dataset> Q_EtiquetaInterna;               // 103
    std::string rastreabilidade;                                  // 104
    // Dropped from the engine's copy when the run is not for internal labels. That releases one
    // reference; the requester's own pointer stays set.
    std::shared_ptr<db::Dataset> Q_ParametrosAdicionais;          // 105
    // Overwritten by the etqInterna argument of CriarEtq in both directions, so the value set by
    // the requester has no effect on the run.
    bool etiquetaInterna = false;                                 // 106
    // Kept as given for an internal-label run and forced to false for the others.
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;   // 107
    // The run works with a trimmed copy, dataBaseNameThread_, which becomes "data_base" when
    // nothing is left after trimming. This field keeps the text as given.
    std::string dataBaseName;                                     // 108
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;  // 109
    std::string codigoBarrasEtiquetaInterna;                      // 110
    db::Value idRecepcaoOrigem;                                   // 111
    db::Value idRastreioOrigem;                                   // 112
    // Makes processLabel lower the two counters below, and makes a label that fails its checks end
    // the run instead of letting the next one start.
    bool etiquetaRetornoMateriaPrima = false;                     // 113
    // Falls by pesoLiquido per label: 100 with a net weight of 25 reads 50 after two labels.
    double pesoRetornoMateriaPrima = 0;                           // 114
    // Falls by 1 per return label, but does not drive the loop; qtdEtiquetas does.
    double qtdeEtiquetaRetorno = 0;                               // 115
};

}  // namespace kirva::engine
