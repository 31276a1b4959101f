// Benchmark in the browser, figures only: the shading time per frame from
// the shade_frame page and a few drawing calls beside their floors from the
// draw_frame page (the same programs as the native ones), and the frame
// rates of the program's page and of the same loop without the shading.
//
//   node bench.js [SECONDS]     pages from GLOWFIELD_WEB_DIR (build/web/web)
"use strict";

const { exitStatus, launch, open, output, serve } = require("./support");

const seconds = Number(process.argv[2] || 3);

async function frameRate(browser, url) {
  const { page } = await open(browser, url);
  await page.waitForFunction(() => window.__glowfieldDraws > 5);
  const [draws, ms] = await page.evaluate((s) => new Promise((resolve) => {
    const d0 = window.__glowfieldDraws;
    const t0 = performance.now();
    setTimeout(() => resolve([window.__glowfieldDraws - d0, performance.now() - t0]), s * 1000);
  }), seconds);
  await page.close();
  return (draws * 1000) / ms;
}

(async () => {
  const server = await serve();
  const browser = await launch();
  try {
    for (const name of ["shade_frame", "draw_frame"]) {
      const { page } = await open(browser, server.url + name + ".html");
      const status = await exitStatus(page);
      const lines = (await output(page)).trim();
      if (status !== 0 || lines === "") throw new Error(`${name} page: status ${status}, output ${JSON.stringify(lines)}`);
      for (const line of lines.split("\n")) console.log(`browser: ${line}`);
      await page.close();
    }

    const full = await frameRate(browser, server.url + "index.html");
    const bare = await frameRate(browser, server.url + "noshade.html");
    console.log(`browser: frame rate over ${seconds} s: ${full.toFixed(1)} frames/s with the shading, ` +
      `${bare.toFixed(1)} frames/s without it`);
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
