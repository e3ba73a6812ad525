// One browser benchmark: the stub and the built page served, a browser, each data size measured
// in turn, and the table of medians printed; everything closed again, also after a failure.
import { launchBrowser } from './browser.mjs';
import { printHead, printRow, repeatTwins } from './report.mjs';
import { startServers } from './servers.mjs';

/**
 * `measure(browser, servers, size)` answers one run's figures by key; `rows` are
 * [what, key, goal] in the order printed.
 */
export async function runTwinBench({ title, large, small, measure, rows }) {
  const servers = await startServers();
  const browser = await launchBrowser();
  try {
    const { figures } = await repeatTwins((size) => measure(browser, servers, size));
    printHead(title, large, small);
    for (const [what, key, goal] of rows) printRow(what, figures('large', key), figures('small', key), goal);
  } finally {
    await browser.close();
    await servers.close();
  }
}
