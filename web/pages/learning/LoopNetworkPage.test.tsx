import { screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  getLoopCurve,
  getLoopNetwork,
  listLoops,
  type LoopCurve,
  type LoopNetwork,
  type LoopRecord,
} from '../../api/loops';
import { LOAD_FAILED_TEXT } from '../../kit/LoadFailedLine';
import { LoopNetworkPage } from './LoopNetworkPage';
import { completedAtText } from './LoopTable';
import { renderWithAppStore } from './withAppStore';

vi.mock('../../api/loops', () => ({ getLoopCurve: vi.fn(), getLoopNetwork: vi.fn(), listLoops: vi.fn() }));

const CURVE: LoopCurve = {
  points: [
    { seq: '1', label: '第1批', total_loops: 2, avg_first_pass: 0.5, avg_closure: 0.75 },
    { seq: '2', label: '第2批', total_loops: 4, avg_first_pass: 1.2, avg_closure: 1 },
  ],
  summary: { total_loops: 4, avg_first_pass: 0.6, avg_closure: 0.88, improvement: -0.2 },
};

const node = (id: string, standardPathId: string | null, rate = 0.9) => ({
  id,
  task_key: `task-${id}`,
  cycle: 2,
  first_pass_rate: rate,
  reuse: 3,
  standard_path_id: standardPathId,
});

const NETWORK: LoopNetwork = {
  nodes: [node('3', null, 0.4), node('1', '0'), node('10', null, 0.6), node('2', null)],
  edges: [
    { source: '1', target: '3', label: '标准路径#0' },
    { source: '1', target: '99', label: '未知' },
  ],
  stats: { shared_paths: 1 },
};

const loop = (i: number, fields: Partial<LoopRecord> = {}): LoopRecord => ({
  id: `L${i}`,
  task_key: `task-${i}`,
  owner: '林晓',
  department: '产品部',
  cycle: 1,
  first_pass_rate: 0.5,
  loop_closure_rate: 1,
  reject_count: 1,
  experience_count: 2,
  standard_path_id: null,
  completed_at: '2026-03-07T09:05:00',
  ...fields,
});

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(getLoopCurve).mockResolvedValue(CURVE);
  vi.mocked(getLoopNetwork).mockResolvedValue(NETWORK);
  vi.mocked(listLoops).mockResolvedValue([loop(1, { standard_path_id: '7', first_pass_rate: 0.8 })]);
});

const titleOf = (element: Element) => element.querySelector('title')?.textContent;

describe('the loop network page', () => {
  it('shows only the spinner until all three sources have answered', async () => {
    renderWithAppStore(<LoopNetworkPage />);
    expect(screen.getByText('正在加载组织级 Loop 网络…')).toBeInTheDocument();
    expect(screen.queryByText('组织级 Loop 网络')).toBeNull();
    expect(await screen.findByText('星河科技')).toBeInTheDocument();
  });

  it('draws the curve with clamped markers, raw titles and its summary', async () => {
    renderWithAppStore(<LoopNetworkPage />);
    const curve = await screen.findByTestId('ln-curve');
    expect(
      within(curve).getByRole('img', { name: '组织学习曲线' }).querySelector('polyline'),
    ).toHaveAttribute('points', '16,90 544,16');
    const [first, second] = within(curve).getAllByTestId('ln-curve-point');
    expect(titleOf(first)).toBe('第1批 · 累计 2 条 · 一次通过率 50% · 闭环率 75%');
    expect(first).toHaveAttribute('stroke', '#F5A524');
    expect(titleOf(second)).toBe('第2批 · 累计 4 条 · 一次通过率 120% · 闭环率 100%');
    expect(second).toHaveAttribute('cy', '16');
    expect(within(screen.getByTestId('ln-summary')).getByText('↓ -20pt')).toBeInTheDocument();
    expect(screen.getByTestId('ln-summary')).toHaveTextContent('4累计 Loop 数60%平均一次通过率88%平均闭环率');
  });

  it('paints a flat curve: its gradient spans the drawing, not the line without height', async () => {
    vi.mocked(getLoopCurve).mockResolvedValue({
      ...CURVE,
      points: CURVE.points.map((point) => ({ ...point, avg_first_pass: 0.5 })),
    });
    renderWithAppStore(<LoopNetworkPage />);
    const drawing = await screen.findByRole('img', { name: '组织学习曲线' });
    expect(drawing.querySelector('polyline')).toHaveAttribute('points', '16,90 544,90');
    const gradient = drawing.querySelector('linearGradient')!;
    expect(gradient).toHaveAttribute('gradientUnits', 'userSpaceOnUse');
    expect([gradient.getAttribute('x1'), gradient.getAttribute('x2')]).toEqual(['0', '560']);
  });

  it('lays the nodes out by id, skips edges to unknown nodes and highlights a standard path 0', async () => {
    renderWithAppStore(<LoopNetworkPage />);
    const network = await screen.findByTestId('ln-network');
    const nodes = within(network).getAllByTestId('ln-node');
    expect(nodes.map((g) => g.querySelector('text')!.textContent)).toEqual(['1', '2', '3', '10']);
    expect(
      nodes.map((g) => [
        g.querySelector('circle')!.getAttribute('cx'),
        g.querySelector('circle')!.getAttribute('cy'),
      ]),
    ).toEqual([
      ['200', '60'],
      ['340', '200'],
      ['200', '340'],
      ['60', '200'],
    ]);
    const highlighted = nodes[0].querySelector('circle')!;
    expect(highlighted).toHaveAttribute('r', '15');
    expect(titleOf(nodes[0])).toBe('task-1 · 第2轮 · 一次通过率 90% · 复用 3 · 标准路径#0');
    expect(nodes[2].querySelector('circle')).toHaveAttribute('r', '11');
    expect(nodes[2].querySelector('circle')).toHaveAttribute('stroke', '#F87171');
    expect(titleOf(nodes[2])).toBe('task-3 · 第2轮 · 一次通过率 40% · 复用 3');
    const edges = within(network).getAllByTestId('ln-edge');
    expect(edges).toHaveLength(1);
    expect(edges[0]).toHaveAttribute('x1', '200');
    expect(edges[0]).toHaveAttribute('y2', '340');
    expect(network).toHaveTextContent('4Loop 节点1知识流动边1共享标准路径');
  });

  it('shows at most twelve loops with their path badge and local completion time', async () => {
    vi.mocked(listLoops).mockResolvedValue([
      loop(0, { standard_path_id: '7', first_pass_rate: 0.8 }),
      ...Array.from({ length: 12 }, (_, i) => loop(i + 1)),
    ]);
    renderWithAppStore(<LoopNetworkPage />);
    const rows = await screen.findAllByTestId('ln-row');
    expect(rows).toHaveLength(12);
    expect(rows[0]).toHaveTextContent('task-0 林晓 · 产品部第 1 轮80%100%12#7');
    expect(within(rows[0]).getByText('80%')).toHaveStyle({ color: '#2DD4A7' });
    expect(within(rows[1]).getByText('—')).toBeInTheDocument();
    expect(rows[0]).toHaveTextContent(completedAtText('2026-03-07T09:05:00'));
    expect(screen.queryByText('task-12')).toBeNull();
  });

  it('shows counts the platform left out as unknown, not as 0; the curve total as the page says, 0', async () => {
    const bare = { id: '5', task_key: 'task-5', first_pass_rate: 0.9, standard_path_id: null };
    vi.mocked(getLoopNetwork).mockResolvedValue({
      nodes: [bare],
      edges: [],
      stats: {},
    } as unknown as LoopNetwork);
    vi.mocked(listLoops).mockResolvedValue([
      loop(1, { cycle: undefined, reject_count: undefined, experience_count: undefined }),
    ]);
    vi.mocked(getLoopCurve).mockResolvedValue({
      points: [{ seq: '1', label: '第1批', avg_first_pass: 0.5, avg_closure: 0.75 }],
      summary: {},
    } as LoopCurve);
    renderWithAppStore(<LoopNetworkPage />);
    const network = await screen.findByTestId('ln-network');
    expect(network).toHaveTextContent('1Loop 节点0知识流动边—共享标准路径');
    expect(titleOf(within(network).getByTestId('ln-node'))).toBe('task-5 · 第—轮 · 一次通过率 90% · 复用 —');
    expect(screen.getByTestId('ln-row')).toHaveTextContent('task-1 林晓 · 产品部第 — 轮50%100%——');
    expect(screen.getByTestId('ln-summary')).toHaveTextContent('0累计 Loop 数');
    expect(titleOf(screen.getByTestId('ln-curve-point'))).toBe(
      '第1批 · 累计 — 条 · 一次通过率 50% · 闭环率 75%',
    );
  });

  it('turns each failing source into its own empty state, and says which failed', async () => {
    vi.mocked(getLoopCurve).mockRejectedValue(new Error('HTTP 500'));
    vi.mocked(getLoopNetwork).mockResolvedValue({ ...NETWORK, nodes: [] });
    vi.mocked(listLoops).mockRejectedValue(new Error('平台应答无法读取（HTTP 200）'));
    renderWithAppStore(<LoopNetworkPage />, { user: null });
    expect(
      await screen.findByText('还没有完工的 Loop，完成一个项目并归档后即可看到组织学习曲线'),
    ).toBeInTheDocument();
    expect(screen.getByText('还没有可展示的 Loop 网络，完工项目归档后节点会自动汇入')).toBeInTheDocument();
    expect(screen.getByText('暂无归档的 Loop 记录')).toBeInTheDocument();
    expect(screen.getByText('本企业')).toBeInTheDocument();
    expect(within(screen.getByTestId('ln-curve')).getByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
    expect(within(screen.getByTestId('ln-network')).queryByRole('alert')).toBeNull();
    expect(within(screen.getByTestId('ln-table')).getByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
  });

  it('orders ids past 2^53 by every digit', async () => {
    const ids = ['9007199254740993', '9007199254740992', '12345678901234567890', '9007199254740994'];
    vi.mocked(getLoopNetwork).mockResolvedValue({ ...NETWORK, nodes: ids.map((id) => node(id, null)) });
    renderWithAppStore(<LoopNetworkPage />);
    const nodes = await screen.findAllByTestId('ln-node');
    expect(nodes.map((g) => g.querySelector('title')!.textContent!.split(' ')[0])).toEqual([
      'task-9007199254740992',
      'task-9007199254740993',
      'task-9007199254740994',
      'task-12345678901234567890',
    ]);
  });

  it('draws nodes and rows whose ids are not numbers, repeat or are long', async () => {
    vi.mocked(getLoopNetwork).mockResolvedValue({
      ...NETWORK,
      nodes: [
        node('x', null),
        node('2', null),
        node('__proto__', null),
        node('2', null),
        node('1'.repeat(50), null),
      ],
    });
    vi.mocked(listLoops).mockResolvedValue([
      loop(1, { id: '' }),
      loop(2, { id: '' }),
      loop(3, { task_key: '长'.repeat(5000) }),
    ]);
    renderWithAppStore(<LoopNetworkPage />);
    const nodes = await screen.findAllByTestId('ln-node');
    expect(nodes.map((g) => g.querySelector('text')!.textContent)).toEqual(['2', '2', '1111…', 'x', '__pr…']);
    const rows = screen.getAllByTestId('ln-row');
    expect(rows).toHaveLength(3);
    expect(rows[2].querySelector('b')!.textContent!.length).toBeLessThan(100);
  });
});

describe('completion time', () => {
  it.each([
    ['2026-03-07T09:05:00', '2026/03/07 09:05'],
    ['later', 'later'],
    ['42', '42'],
    ['1772845260abc', '1772845260abc'],
    ['2026-13-45T99:99:00', '2026-13-45T99:99:00'],
  ])('%s reads %s', (value, text) => {
    expect(completedAtText(value)).toBe(text);
  });

  it.each([
    // a time sent as epoch seconds or milliseconds is the time it names; 0 is none
    [1772845260, '2026-03-07T01:01:00Z'],
    [1772845260000, '2026-03-07T01:01:00Z'],
    [0, ''],
  ])('%j reads as the time %j', (value, time) => {
    expect(completedAtText(value)).toBe(time && completedAtText(time));
    expect(completedAtText(value)).not.toMatch(/^\d+$/);
  });
});
