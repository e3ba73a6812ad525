// The knowledge base with 2,000 documents beside 20: opening it, fresh and after typing in the
// demand list's title field first.
import { openFrame } from './lib/browser.mjs';
import { runTwinBench } from './lib/twinBench.mjs';
import { scriptDemands, typeNewTitle } from './lib/demandSteps.mjs';
import { timeClickToRows, timeScrollToEnd } from './lib/timing.mjs';

const SIZES = { large: 2000, small: 20 };
const DEMANDS = 50;
const KINDS = ['md', 'pdf', 'docx', '', 'pptx'];

const docsOf = (count) =>
  Array.from({ length: count }, (_, i) => ({
    id: `kd-${i}`,
    filename: `制度文档-${i}.${KINDS[i % KINDS.length] || 'txt'}`,
    kind: KINDS[i % KINDS.length],
    size_chars: 1000 + i,
    chunk_count: i % 17,
    created_at: new Date(Date.UTC(2026, 0, 1) + i * 3_600_000).toISOString(),
  }));

async function measure(browser, servers, size, typeFirst) {
  await servers.reset();
  const count = SIZES[size];
  await scriptDemands(servers, DEMANDS);
  await servers.script('GET', '/api/v1/vra/knowledge/docs', { ok: true, items: docsOf(count) });
  await servers.script('GET', '/api/v1/vra/knowledge/stats', {
    ok: true,
    docs: count,
    chunks: 9,
    used_chunks: 3,
  });
  const { page, context, meters } = await openFrame(browser, servers, '13700000015');
  await page.locator('.demand-row').first().waitFor();
  if (typeFirst) await typeNewTitle(page);
  await meters.waitIdle();
  const open = await timeClickToRows(page, {
    selector: '.sb-nav-item',
    text: '知识库',
    rows: '.kn-doc',
    count: 5, // the panel's screenful
  });
  await meters.waitIdle();
  const end = await timeScrollToEnd(page, {
    scroller: '.kn-docs',
    rows: '.kn-doc',
    lastText: `制度文档-${count - 1}.`,
  });
  if (meters.errors.length) throw new Error(`page errors: ${meters.errors.join('; ')}`);
  await context.close();
  return { open, end };
}

await runTwinBench({
  title: 'knowledge base (medians)',
  large: '2,000 docs',
  small: '20 docs',
  measure: async (browser, servers, size) => {
    const fresh = await measure(browser, servers, size, false);
    const typed = await measure(browser, servers, size, true);
    return {
      fresh: fresh.open.ms,
      freshTask: fresh.open.longestTaskMs,
      end: fresh.end.ms,
      endTask: fresh.end.longestTaskMs,
      typed: typed.open.ms,
      typedTask: typed.open.longestTaskMs,
    };
  },
  rows: [
    ['open: documents shown (ms)', 'fresh', '≤ 100'],
    ['  longest task meanwhile (ms)', 'freshTask', ''],
    ['scroll to the end: last document shown (ms)', 'end', ''],
    ['  longest task meanwhile (ms)', 'endTask', ''],
    ['open after typing elsewhere (ms)', 'typed', '≤ 100'],
    ['  longest task meanwhile (ms)', 'typedTask', ''],
  ],
});
