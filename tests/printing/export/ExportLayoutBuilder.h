#pragma once
// Writes export layouts (header, records, fields) into a test database, with
// the names of their columns, so tests state a layout as a small table.

#include <string>
#include <vector>

#include "db/Query.h"

namespace kirva::test {

struct CampoExportacaoDef {
    CampoExportacaoDef(std::string tipo, std::string conteudo, db::Value tamanho = db::Value::null(),
                       std::string formato = {}, int eliminaEspacoVazio = 0)
        : tipo(std::move(tipo)),
          conteudo(std::move(conteudo)),
          tamanho(std::move(tamanho)),
          formato(std::move(formato)),
          eliminaEspacoVazio(eliminaEspacoVazio) {}
    std::string tipo;  // "V", "U", anything else: constant
    std::string conteudo;
    db::Value tamanho;
    std::string formato;
    int eliminaEspacoVazio;
};

struct RegistroExportacaoDef {
    int ordem;
    int fixo;
    std::vector<CampoExportacaoDef> campos;
};

struct LayoutExportacaoDef {
    LayoutExportacaoDef(double id, std::string sql, std::vector<RegistroExportacaoDef> registros,
                        db::Value ativo = 1.0, db::Value novoLayout = 0.0)
        : id(id),
          sql(std::move(sql)),
          registros(std::move(registros)),
          ativo(std::move(ativo)),
          novoLayout(std::move(novoLayout)) {}
    double id;
    std::string sql;
    std::vector<RegistroExportacaoDef> registros;
    db::Value ativo;
    db::Value novoLayout;
    std::string descricao = "Caixa exportacao";
};

// Field and record numbers grow in the order they are written, so a layout
// whose records are listed out of order has field numbers out of record order.
class ExportLayoutBuilder {
public:
    explicit ExportLayoutBuilder(std::string alias = "Data_Base") : alias_(std::move(alias)) {}

    void gravar(const LayoutExportacaoDef& layout) {
        db::Query q(alias_);
        q.setSql(
            "insert into KIRVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, SQL, ATIVO, NOVO_LAYOUT) "
            "values (:id, :descricao, :sql, :ativo, :novo)");
        q.bindFloat("id", layout.id).bindString("descricao", layout.descricao).bindString("sql", layout.sql);
        q.bind("ativo", db::ParamType::Float, layout.ativo)
            .bind("novo", db::ParamType::Float, layout.novoLayout);
        q.execute();
        for (const auto& registro : layout.registros) gravarRegistro(layout.id, registro);
    }

private:
    void gravarRegistro(double idLayout, const RegistroExportacaoDef& registro) {
        const double idRegistro = ++ultimoRegistro_;
        db::Query q(alias_);
        q.setSql(
            "insert into kirva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) "
            "values (:id, :layout, :ordem, :fixo)");
        q.bindFloat("id", idRegistro).bindFloat("layout", idLayout).bindFloat("ordem", registro.ordem);
        q.bindFloat("fixo", registro.fixo).execute();
        int ordem = 0;
        for (const auto& campo : registro.campos) gravarCampo(idRegistro, ++ordem, campo);
    }

    void gravarCampo(double idRegistro, int ordem, const CampoExportacaoDef& campo) {
        db::Query q(alias_);
        q.setSql(
            "insert into KIRVA_VEN.LAYOUT_EXP_CAMPO (ID_LAYOUT_EXP_CAMPO, ID_LAYOUT_EXP_REGISTRO, ORDEM, "
            "TIPO, "
            "FORMATO, TAMANHO, CONTEUDO, NOME, ELIMINA_ESPACO_VAZIO) "
            "values (:id, :registro, :ordem, :tipo, :formato, :tamanho, :conteudo, 'campo', :elimina)");
        q.bindFloat("id", ++ultimoCampo_).bindFloat("registro", idRegistro).bindFloat("ordem", ordem);
        q.bindString("tipo", campo.tipo).bindString("formato", campo.formato);
        q.bind("tamanho", db::ParamType::Float, campo.tamanho).bindString("conteudo", campo.conteudo);
        q.bindFloat("elimina", campo.eliminaEspacoVazio).execute();
    }

    std::string alias_;
    int ultimoRegistro_ = 0;
    int ultimoCampo_ = 0;
};

}  // namespace kirva::test
