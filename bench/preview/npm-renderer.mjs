// Renders each label kirva_preview_bench wrote with zpl-renderer-js, after a
// warm-up, and prints the CPU and wall time per label (its result is a PNG).
import { ready } from "zpl-renderer-js";
import fs from "node:fs";

const { api } = await ready;
const labels = [
  { file: "product-203.zpl", dpmm: 8 },
  { file: "product-600.zpl", dpmm: 24 },
];
const widthMm = 101.5, heightMm = 76.125;  // 812 x 609 dots at 8 dots/mm
for (const { file, dpmm } of labels) {
  const zpl = fs.readFileSync(file, "utf8");
  for (let i = 0; i < 3; ++i) await api.zplToBase64Async(zpl, widthMm, heightMm, dpmm);
  const runs = dpmm > 8 ? 10 : 30;
  const cpu0 = process.cpuUsage();
  const wall0 = process.hrtime.bigint();
  for (let i = 0; i < runs; ++i) await api.zplToBase64Async(zpl, widthMm, heightMm, dpmm);
  const cpu = process.cpuUsage(cpu0);
  const wall = Number(process.hrtime.bigint() - wall0) / 1e6;
  const cpuMs = (cpu.user + cpu.system) / 1000 / runs;
  console.log(`zpl-renderer-js ${file} (${dpmm} dots/mm): ${cpuMs.toFixed(2)} ms CPU, ${(wall / runs).toFixed(2)} ms wall per label (PNG included)`);
}
