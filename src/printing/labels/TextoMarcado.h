#pragma once
// The label text as it evolves while a template is filled, with the position
// of every "<<" in it. Every placeholder starts at one of those, so a search
// visits only them instead of scanning the whole text once per column: a
// template holds a few dozen against some thousands of bytes. Each position
// carries a key, the eight bytes after its "<<" with A-Z folded, so one
// compare sets aside almost every placeholder of another column.
//
// The index is carried through replacements: it may hold a position that no
// longer starts "<<", never miss one that does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kirva::printing {

class TextoMarcado {
public:
    // Indexes the template once; a copy starts a fill from it.
    explicit TextoMarcado(std::string_view modelo);

    // Finds `exato` (it starts with "<<") ignoring letter case, left to right
    // without overlap, for substituirAchados(); true when one occurrence has
    // the exact case. `minusculo` is the pattern with A-Z folded.
    bool procurar(std::string_view exato, std::string_view minusculo);
    // Replaces what the last procurar() found (occurrences `tamanho` bytes
    // long) by `valor`; the inserted text is not searched again.
    void substituirAchados(std::size_t tamanho, std::string_view valor);

    // For labels outside ASCII, whose case folds through Unicode.
    bool contemExato(std::string_view padrao) const;
    void substituirComUnicode(std::string_view padrao, std::string_view valor);

    std::string liberar() { return std::move(texto_); }

private:
    struct Inicio {
        std::size_t posicao;
        std::uint64_t chave;
    };

    void indexar();
    void examinar(const Inicio& inicio, std::string_view exato, std::string_view minusculo,
                  bool& comCaixaExata);
    void indexarUnicode();
    void anexarJuncao(std::string_view peca);
    void anexarSegmento(std::size_t inicio, std::size_t fim);
    template <class Dentro>
    void levarUnicode(std::size_t de, std::size_t ate, std::size_t primeiro, const Dentro& dentro);
    void anexarValor(std::string_view valor);
    void novoInicio(std::size_t posicao);

    std::string texto_, novo_;
    std::vector<Inicio> inicios_, novos_;
    std::vector<std::size_t> achados_;
    std::vector<std::size_t> unicode_, novosUnicode_;  // entries of inicios_ whose key reads "unicode "
    std::size_t proximo_ = 0, proximoUnicode_ = 0;  // entries of inicios_ and unicode_ not yet carried over
    std::vector<std::size_t> pendentes_;            // entries of novos_ whose key is worked out at the end
};

}  // namespace kirva::printing
