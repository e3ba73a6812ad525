import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { normalizeDemand } from '../../api/demandRecords';
import { createDemand, listDemands, type CreateDemandAnswer } from '../../api/demands';
import { DemandListPage } from './DemandListPage';

// No pause between keystrokes: the tests wait for answers, not for typing.
const user = userEvent.setup({ delay: null });

vi.mock('../../api/demands', () => ({ listDemands: vi.fn(), createDemand: vi.fn() }));
vi.mock('./DemandDetailPage', () => ({
  DemandDetailPage: (props: { id: string; autoClarify: boolean; onBack: () => void }) => (
    <div data-testid="detail">
      {props.id} auto:{String(props.autoClarify)}
      <button onClick={props.onBack}>back</button>
    </div>
  ),
}));

const created = (fields: Partial<CreateDemandAnswer>): CreateDemandAnswer => ({
  ok: true,
  unclear: false,
  demand: { id: '', session_id: '' },
  error: '',
  ...fields,
});

const demand = (fields: Record<string, unknown>) =>
  normalizeDemand({ id: 'd1', title: '门户改版', ...fields });

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(listDemands).mockResolvedValue({ ok: true, items: [] });
});

describe('demand rows', () => {
  it.each([
    ['paused', { status: 'paused' }, ['未知状态', '未完成 · 继续对话', '未完成（状态未知）']],
    ['done', { status: 'done' }, ['已完成']],
    ['archived', { status: 'archived' }, ['已归档']],
    ['draft', { status: 'draft' }, ['草稿', '未完成 · 继续对话']],
  ])('a %s demand shows its badges', async (_status, fields, badges) => {
    vi.mocked(listDemands).mockResolvedValue({ ok: true, items: [demand(fields)] });
    render(<DemandListPage onGoImplement={() => {}} />);
    const row = await screen.findByTestId('demand-item');
    for (const badge of badges) expect(within(row).getByText(badge)).toBeInTheDocument();
    expect(within(row).queryAllByTestId('demand-continue')).toHaveLength(
      badges.includes('未完成 · 继续对话') ? 1 : 0,
    );
    expect(within(row).queryAllByTestId('demand-unknown-status')).toHaveLength(badges.length === 3 ? 1 : 0);
  });

  it.each([
    [{ participant_count: 0 }, '0 位参与人'],
    [{}, '参与人数未知'],
    [{ created_at: '2026/3/7 09:00:00', updated_at: '' }, '更新于 2026/3/7 09:00:00'],
    [{ title: '' }, '未命名需求'],
  ])('row %j shows %j', async (fields, text) => {
    vi.mocked(listDemands).mockResolvedValue({ ok: true, items: [demand(fields)] });
    render(<DemandListPage onGoImplement={() => {}} />);
    expect(within(await screen.findByTestId('demand-item')).getByText(text)).toBeInTheDocument();
  });
});

describe('rows from odd answers', () => {
  it('disables a row without an id with the reason, and draws rows that share an id', async () => {
    vi.mocked(listDemands).mockResolvedValue({
      ok: true,
      items: [demand({ id: '', title: '甲' }), demand({ id: 'd1', title: '乙' }), demand({ title: '丙' })],
    });
    render(<DemandListPage onGoImplement={() => {}} />);
    await screen.findByText('甲');
    const rows = screen.getAllByTestId('demand-item');
    expect(rows.map((row) => row.querySelector('strong')?.textContent)).toEqual(['甲', '乙', '丙']);
    expect(rows[0]).toBeDisabled();
    expect(rows[0]).toHaveAttribute('title', '该需求缺少编号，无法打开');
    await user.click(rows[2]);
    expect(screen.getByTestId('detail')).toHaveTextContent('d1 auto:false');
  });
});

describe('loading the list', () => {
  it('keeps the empty text for a real empty answer', async () => {
    render(<DemandListPage onGoImplement={() => {}} />);
    expect(screen.getByText('正在加载需求…')).toBeInTheDocument();
    expect(await screen.findByTestId('demand-empty')).toHaveTextContent(
      '尚无需求，点「+ 新建需求」起第一个名字。',
    );
  });

  it('says a failed load failed and loads again on request', async () => {
    vi.mocked(listDemands)
      .mockResolvedValueOnce({ ok: false, items: [] })
      .mockResolvedValueOnce({ ok: true, items: [demand({})] });
    render(<DemandListPage onGoImplement={() => {}} />);
    expect(await screen.findByRole('alert')).toHaveTextContent('需求列表加载失败');
    expect(screen.queryByTestId('demand-empty')).toBeNull();
    await user.click(screen.getByRole('button', { name: '重新加载' }));
    expect(await screen.findByTestId('demand-item')).toHaveTextContent('门户改版');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('creating a demand', () => {
  it('creates once on a double click and opens the new demand with the clarification start', async () => {
    let answer: (value: CreateDemandAnswer) => void = () => {};
    vi.mocked(createDemand).mockReturnValue(new Promise((resolve) => (answer = resolve)));
    render(<DemandListPage onGoImplement={() => {}} />);
    await user.click(screen.getByTestId('demand-new'));
    const create = screen.getByRole('button', { name: '创建' });
    await user.dblClick(create);
    expect(screen.getByRole('button', { name: '创建中…' })).toBeDisabled();
    answer(created({ demand: { id: 'd7', session_id: '' } }));
    expect(await screen.findByTestId('detail')).toHaveTextContent('d7 auto:true');
    expect(createDemand).toHaveBeenCalledTimes(1);
    expect(createDemand).toHaveBeenCalledWith({ title: '' });
    expect(listDemands).toHaveBeenCalledTimes(2);
  });

  it('opens a demand from the list without the clarification start, and goes back without a new load', async () => {
    vi.mocked(createDemand).mockResolvedValue(created({ demand: { id: 'd7', session_id: ' ' } }));
    vi.mocked(listDemands).mockResolvedValue({ ok: true, items: [demand({ id: 'd3' })] });
    render(<DemandListPage onGoImplement={() => {}} />);
    await user.click(await screen.findByTestId('demand-item'));
    expect(screen.getByTestId('detail')).toHaveTextContent('d3 auto:false');
    await user.click(screen.getByText('back'));
    expect(screen.getByTestId('demand-item')).toBeInTheDocument();
    expect(listDemands).toHaveBeenCalledTimes(1);
  });

  it.each([
    [{ ok: false, error: 'HTTP 500' }, '创建失败：HTTP 500'],
    [{ ok: false, demand: { id: 'd1', session_id: '' } }, '创建失败，请稍后重试'],
  ])('keeps the form and its title when creation answers %j', async (answer, text) => {
    vi.mocked(createDemand).mockResolvedValue(created(answer));
    render(<DemandListPage onGoImplement={() => {}} />);
    await user.click(screen.getByTestId('demand-new'));
    await user.type(screen.getByLabelText('需求标题'), '报表');
    await user.click(screen.getByRole('button', { name: '创建' }));
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.getByLabelText('需求标题')).toHaveValue('报表');
    await user.click(screen.getByRole('button', { name: '取消' }));
    expect(screen.queryByText(text)).toBeNull();
  });

  it('reports no failure for an answer that says neither created nor refused, and shows the list again', async () => {
    vi.mocked(createDemand).mockResolvedValue(created({ ok: false, unclear: true }));
    vi.mocked(listDemands)
      .mockResolvedValueOnce({ ok: true, items: [] })
      .mockResolvedValueOnce({ ok: true, items: [demand({ id: 'd8', title: '报表' })] });
    render(<DemandListPage onGoImplement={() => {}} />);
    await user.click(screen.getByTestId('demand-new'));
    await user.type(screen.getByLabelText('需求标题'), '报表');
    await user.click(screen.getByRole('button', { name: '创建' }));
    expect(await screen.findByRole('status')).toHaveTextContent(
      '平台已收到创建请求，但从应答无法确认需求是否已创建；请先在需求列表中查看，不要重复创建。',
    );
    expect(screen.queryByText(/创建失败/)).toBeNull();
    expect(screen.getByTestId('demand-item')).toHaveTextContent('报表');
    expect(screen.queryByTestId('demand-create')).toBeNull();
    expect(screen.queryByTestId('detail')).toBeNull();
    // Creating again is a deliberate step, with the title as typed.
    await user.click(screen.getByTestId('demand-new'));
    expect(screen.getByLabelText('需求标题')).toHaveValue('报表');
    expect(createDemand).toHaveBeenCalledTimes(1);
  });

  it('stays on the list and says why when the answer has no demand id', async () => {
    vi.mocked(createDemand).mockResolvedValue(created({}));
    render(<DemandListPage onGoImplement={() => {}} />);
    await user.click(screen.getByTestId('demand-new'));
    await user.click(screen.getByRole('button', { name: '创建' }));
    expect(await screen.findByRole('status')).toHaveTextContent('平台应答里没有需求编号');
    expect(listDemands).toHaveBeenCalledTimes(2);
    expect(screen.queryByTestId('demand-create')).toBeNull();
    expect(screen.queryByTestId('detail')).toBeNull();
    await user.click(screen.getByTestId('demand-new'));
    expect(screen.queryByRole('status')).toBeNull();
  });
});
