#include "printing/output/OutputMessages.h"

namespace kirva::printing::mensagens {

namespace {

std::string comCodigo(const std::string& problema, std::uint32_t codigo) {
    return problema + "\r\rCódigo Técnico do Erro => " + std::to_string(codigo);
}

}  // namespace

std::string abrirConexao(const std::string& porta) {
    return "Problemas ao abrir conexão com a porta " + porta + " da impressora !";
}

std::string abrirPorta(const std::string& porta) {
    return "Problemas ao abrir a porta " + porta + " da impressora !";
}

std::string enviarDados() { return "Problemas ao enviar dados para a impressora !"; }

std::string fecharConexao() { return "Problemas ao fechar a conexão com a impressora !"; }

std::string lerArquivo(const std::string& arquivo) {
    return "Problemas ao ler o arquivo de impressão \"" + arquivo + "\"!";
}

std::string acessarArquivo(const std::string& arquivo) {
    return "Problemas ao acessar o arquivo de impressão \"" + arquivo + "\"!";
}

std::string impressoraPadraoNaoLocalizada() {
    return "Impressora Padrão não localizada !\r"
           "Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da "
           "Impressora selecionando por exemplo a porta \"LPT1\"!";
}

std::string adicionarNaFila(std::uint32_t codigo) {
    return comCodigo("Problemas ao adicionar a impressão na fila de Impressão!", codigo);
}

std::string transferirParaFila(std::uint32_t codigo) {
    return comCodigo("Problemas ao transferir dados da impressão para fila de Impressão!", codigo);
}

std::string escalonarNaFila(std::uint32_t codigo) {
    return comCodigo("Problemas ao escalonar impressão na fila de Impressão!", codigo);
}

}  // namespace kirva::printing::mensagens
