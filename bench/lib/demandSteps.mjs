// The demand list's data and steps, shared by the benchmarks that pass through it.

export const TYPED = '客户自助门户改版第二期需求梳理abc';
const T0 = 1_780_000_000;
const STATUSES = ['draft', 'discussing', 'active', 'done', 'archived', 'paused'];

const demandsOf = (count) =>
  Array.from({ length: count }, (_, i) => ({
    id: `dm-${i}`,
    title: `需求 ${i} · 客户门户改版`,
    owner_user_id: 'u-bench',
    session_id: i % 2 ? `iv-${i}` : '',
    status: STATUSES[i % STATUSES.length],
    created_at: T0 + i * 60,
    updated_at: i % 3 ? T0 + i * 120 : '',
    participant_count: i % 7,
  }));

/** Scripts the demand list of `count` demands (and the first demand's detail). */
export async function scriptDemands(servers, count) {
  const items = demandsOf(count);
  await servers.script('GET', '/api/v1/vra/demands/', { ok: true, items });
  await servers.script('GET', '/api/v1/vra/demands/dm-0', { ok: true, demand: items[0], participants: [] });
}

/** Opens the creation form and puts the cursor in its title field. */
export async function openCreateForm(page) {
  await page.getByTestId('demand-new').click();
  await page.getByLabel('需求标题').click();
}

/** Types `TYPED` where the cursor is, key by key. */
export const typeTitle = (page) => page.keyboard.type(TYPED, { delay: 80 });

/** Opens the creation form and types `TYPED` into the title field. */
export async function typeNewTitle(page) {
  await openCreateForm(page);
  await typeTitle(page);
}
