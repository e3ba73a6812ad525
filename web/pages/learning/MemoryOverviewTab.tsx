// The overview of the memory center: statistics, the organisation IQ, the three visibility levels,
// the learning loop and the most reused experiences.
import { Icons, type IconName } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, figureText } from '../../kit/LoadFailedLine';
import { ProgressBar } from '../../kit/ProgressBar';
import { uniqueKeys } from '../../lib/rowKeys';
import { percentText } from './learningText';
import { paragraphText, percentOf } from './learningFormat';
import { MemoryStatTile } from './MemoryStatTile';
import { intelligenceOf, topExperiences, visibilityOf, type MemoryData } from './memoryOverviewFigures';

const BENCHMARK_REFERENCE = '参照组织学习成熟度基准';

const LEVELS: { tag: 'l1' | 'l2' | 'l3'; icon: IconName; name: string; scope: string; text: string }[] = [
  {
    tag: 'l1',
    icon: 'Lock',
    name: '个人记忆',
    scope: '仅本人',
    text: '个人在工作对话中沉淀的经验草稿，只有创建者自己能查看与召回。',
  },
  {
    tag: 'l2',
    icon: 'Building',
    name: '部门记忆',
    scope: '部门内',
    text: '经本人确认后升格到部门，部门成员可共享、复用彼此的有效做法。',
  },
  {
    tag: 'l3',
    icon: 'Spark',
    name: '企业共享',
    scope: '全员',
    text: '经管理员审核的稳定经验升格为企业知识，全员可见、可被对话召回。',
  },
];

const LOOP_STEPS = [
  ['使用', '对话与流程'],
  ['提炼', 'AI产候选'],
  ['人审', '管理员把关'],
  ['入库', '经验正式化'],
  ['召回', '下次对话用'],
  ['反馈', '外部真值验证'],
];

const countLine = (tag: string, count: number | string) =>
  tag === 'l2' ? `覆盖 ${count} 个部门` : `已沉淀 ${count} 条`;

/** Before any load has succeeded every figure reads "—" and no verdict is given: nothing was counted. */
export function MemoryOverviewTab(data: MemoryData) {
  const { stats, candidates, experiences } = data;
  const { confidenceShare, reuseShare, iq, verdict } = intelligenceOf(data);
  const levels = visibilityOf(data);
  const top = topExperiences(experiences);
  const topKeys = uniqueKeys(top.map((experience) => experience.id));
  const figure = (value: number | string) => (stats ? value : FIGURE_UNAVAILABLE);

  return (
    <>
      <div className="mc-stats">
        <MemoryStatTile
          icon="Book"
          colour="#4F8DFF"
          value={figure(stats?.experiences ?? 0)}
          label="已沉淀经验"
        />
        <MemoryStatTile
          icon="Check"
          colour="#2DD4A7"
          value={figure(`${percentOf(stats?.avg_confidence ?? 0)}%`)}
          label="平均置信度"
        />
        <MemoryStatTile
          icon="Refresh"
          colour="#7B5CFF"
          value={figure(stats?.total_reuse ?? 0)}
          label="累计复用"
        />
        <MemoryStatTile icon="Clock" colour="#F5A524" value={figure(candidates.length)} label="待审核候选" />
      </div>

      <section className="mc-iq glass" data-testid="mc-iq">
        <div className="mc-title">
          <Icons.Target size={17} /> 组织智能指数 <span className="dim">· 组织智能的可度量镜子</span>
        </div>
        <div className="mc-iq-value">
          {figure(iq)}
          <small>/100</small>
        </div>
        <ProgressBar className="mc-bar" progress={stats ? iq : undefined} testId="mc-iq-bar" />
        {stats && <div className="wrap-any">{paragraphText(verdict)}</div>}
        <div className="mc-formula">
          置信度贡献 {figure(Math.round(confidenceShare))}/50 + 复用贡献 {figure(reuseShare)}/50
        </div>
        <div className="dim">{BENCHMARK_REFERENCE}：把经验沉淀与复用折算成可度量的组织资产</div>
      </section>

      <section className="mc-panel glass">
        <div className="mc-title">
          <Icons.Layers size={16} /> 三层可见性 <span className="dim">· 经验按组织层级递进共享</span>
        </div>
        <div className="mc-levels">
          {LEVELS.map(({ tag, icon, name, scope, text }) => {
            const Icon = Icons[icon];
            return (
              <div key={tag} className="mc-level" data-testid={`mc-level-${tag}`}>
                <span className={`mc-level-tag level-${tag}`}>{tag.toUpperCase()}</span>
                <div className="row gap-s">
                  <Icon size={18} /> <b>{name}</b> <span className="dim">{scope}</span>
                </div>
                <div className="muted">{text}</div>
                <b>{countLine(tag, figure(levels[tag]))}</b>
              </div>
            );
          })}
        </div>
      </section>

      <section className="mc-panel glass">
        <div className="mc-title">
          <Icons.Flow size={16} /> 越用越聪明的闭环
        </div>
        <div className="mc-steps">
          {LOOP_STEPS.map(([name, note], i) => (
            <div key={name} className="mc-step">
              <span className="mc-step-num">{i + 1}</span>
              <b>{name}</b>
              <span className="dim">{note}</span>
            </div>
          ))}
        </div>
      </section>

      <section className="mc-panel glass">
        <div className="mc-title">
          <Icons.Spark size={16} /> 高价值经验（按复用次数）
        </div>
        {top.map((experience, i) => (
          <div key={topKeys[i]} className="mc-exp wrap-any" data-testid="mc-top-exp">
            <b>{paragraphText(experience.action)}</b>
            <div className="dim">情境：{paragraphText(experience.situation)}</div>
            <div className="mc-exp-badges">
              <span className="badge badge-info">复用 {figureText(experience.reuse_count)}</span>
              <span className="badge badge-success">置信 {percentText(experience.confidence)}</span>
            </div>
          </div>
        ))}
        {top.length === 0 && <div className="mc-empty">还没有经验，去「沉淀经验」添加第一条</div>}
      </section>
    </>
  );
}
