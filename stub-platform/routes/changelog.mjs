// The public changelog: no sign-in needed. Twenty-five releases, newest first, of the product's
// main line and the desktop line; only the versioned path exists here.
const RELEASES = Array.from({ length: 25 }, (_, i) => {
  const n = 25 - i;
  const desktop = n % 2 === 1;
  const day = String(((n - 1) % 28) + 1).padStart(2, '0');
  return {
    version: desktop ? `desktop-0.${Math.floor(n / 10)}.${n % 10}` : `1.${Math.floor(n / 10)}.${n % 10}`,
    date: `2026-02-${day}`,
    summary: desktop ? `桌面端第 ${n} 次发版` : `主线第 ${n} 次发版`,
    sections: [
      { title: '新增', items: [`功能 ${n}-A`, `功能 ${n}-B`] },
      { title: '修复', items: [`问题 ${n}`] },
    ],
  };
});

export function register(router) {
  router.add('GET', '/api/v1/vra/changelog', ({ query }) => {
    const version = query.get('version');
    const limit = Number(query.get('limit') ?? 20);
    const chosen = version ? RELEASES.filter((r) => r.version === version) : RELEASES;
    const entries = chosen.slice(0, Number.isInteger(limit) && limit > 0 ? Math.min(limit, 100) : 20);
    return [
      200,
      {
        ok: true,
        current: '0.2.15',
        released: true,
        channel: 'stable',
        count: chosen.length,
        source: 'CHANGELOG.md',
        entries,
      },
    ];
  });
}
