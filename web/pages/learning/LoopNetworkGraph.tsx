// The network of loops: an edge means a standard path carried a verified way of working onwards.
import { useId } from 'react';
import type { LoopNetwork } from '../../api/loops';
import { Icons } from '../../kit/Icons';
import { figureText, LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { layoutCircle, rateColor, type Point } from './loopGeometry';
import { percentText } from './learningText';
import { PanelTitle } from './PanelTitle';

type LoopNode = LoopNetwork['nodes'][number];

/** The most characters of a node's id written inside its circle. */
const NODE_LABEL_LIMIT = 4;

const hasStandardPath = (node: LoopNode) => node.standard_path_id !== null;

function nodeTitle(node: LoopNode): string {
  const base = `${cutText(node.task_key)} · 第${figureText(node.cycle)}轮 · 一次通过率 ${percentText(node.first_pass_rate)} · 复用 ${figureText(node.reuse)}`;
  return hasStandardPath(node) ? `${base} · 标准路径#${cutText(node.standard_path_id ?? '')}` : base;
}

/** An id of digits as the whole number it writes, however long; none for other ids. */
const wholeNumberOf = (id: string): bigint | null => (/^-?\d+$/.test(id) ? BigInt(id) : null);

/** Nodes in the order of their ids as whole numbers, every digit counted; other ids come last, as served. */
function byNumericId(a: LoopNode, b: LoopNode): number {
  const [x, y] = [wholeNumberOf(a.id), wholeNumberOf(b.id)];
  if (x === null || y === null) return x === y ? 0 : x === null ? 1 : -1;
  return x === y ? 0 : x < y ? -1 : 1;
}

/** The edges that join two of the nodes: an edge naming an unknown node is not drawn. */
function drawnEdges(nodes: readonly LoopNode[], edges: LoopNetwork['edges']): LoopNetwork['edges'] {
  const ids = new Set(nodes.map((node) => node.id));
  return edges.filter((edge) => ids.has(edge.source) && ids.has(edge.target));
}

export function LoopNetworkPanel({ network, failed }: { network: LoopNetwork | null; failed: boolean }) {
  const nodes = network?.nodes ?? [];
  const edges = drawnEdges(nodes, network?.edges ?? []);
  return (
    <section className="ln-panel glass" data-testid="ln-network">
      <PanelTitle
        className="ln-title"
        icon="Layers"
        size={17}
        text="Loop 网络拓扑"
        note="标准路径把一条 Loop 的验证做法传给下一条（P4）"
      />
      {nodes.length === 0 ? (
        <>
          <LoadFailedLine failed={failed} />
          <div className="ln-empty muted">
            <Icons.Info size={18} />
            还没有可展示的 Loop 网络，完工项目归档后节点会自动汇入
          </div>
        </>
      ) : (
        <div className="ln-network-wrap">
          <NetworkDrawing nodes={nodes} edges={edges} />
          <NetworkSide
            nodeCount={nodes.length}
            edgeCount={edges.length}
            sharedPaths={network?.stats.shared_paths}
          />
        </div>
      )}
    </section>
  );
}

function NetworkDrawing({ nodes, edges }: { nodes: LoopNode[]; edges: LoopNetwork['edges'] }) {
  const gradient = `ln-node-grad-${useId().replace(/:/g, '')}`;
  const sorted = [...nodes].sort(byNumericId);
  const positions = layoutCircle(sorted.length);
  const at = new Map<string, Point>(sorted.map((node, k) => [node.id, positions[k]]));
  return (
    <div className="ln-network">
      <svg viewBox="0 0 400 400" role="img" aria-label="Loop 网络拓扑">
        <defs>
          <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
            <stop offset="0" stopColor="#7B5CFF" />
            <stop offset="1" stopColor="#4F8DFF" />
          </linearGradient>
        </defs>
        {edges.map((edge, i) => {
          const from = at.get(edge.source);
          const to = at.get(edge.target);
          if (!from || !to) return null;
          return (
            <line
              key={i}
              data-testid="ln-edge"
              x1={from.x}
              y1={from.y}
              x2={to.x}
              y2={to.y}
              stroke="var(--brand-2)"
              strokeWidth={1.5}
              strokeDasharray="5 4"
              opacity={0.75}
            >
              <title>{cutText(edge.label)}</title>
            </line>
          );
        })}
        {sorted.map((node, k) => {
          const { x, y } = positions[k];
          const highlighted = hasStandardPath(node);
          return (
            <g key={k} className="ln-node" data-testid="ln-node">
              <title>{nodeTitle(node)}</title>
              <circle
                cx={x}
                cy={y}
                r={highlighted ? 15 : 11}
                fill={highlighted ? `url(#${gradient})` : '#1B2748'}
                stroke={rateColor(node.first_pass_rate)}
                strokeWidth={highlighted ? 2.6 : 2}
              />
              <text
                x={x}
                y={y + 3}
                textAnchor="middle"
                fontSize={9}
                fontWeight={700}
                fill="#fff"
                pointerEvents="none"
              >
                {cutText(node.id, NODE_LABEL_LIMIT)}
              </text>
            </g>
          );
        })}
      </svg>
    </div>
  );
}

/** The figures beside the drawing: nodes and edges as drawn, the shared paths as the platform counts them. */
function NetworkSide(props: { nodeCount: number; edgeCount: number; sharedPaths: number | undefined }) {
  return (
    <div className="ln-side">
      <div className="ln-figure">
        <b>{props.nodeCount}</b>
        <span>Loop 节点</span>
      </div>
      <div className="ln-figure">
        <b>{props.edgeCount}</b>
        <span>知识流动边</span>
      </div>
      <div className="ln-figure">
        <b>{figureText(props.sharedPaths)}</b>
        <span>共享标准路径</span>
      </div>
      <div className="ln-legend">
        <b>图例</b>
        <span className="row gap-s">
          <svg width="14" height="14" viewBox="0 0 14 14" aria-hidden="true">
            <circle cx="7" cy="7" r="5.5" fill="#7B5CFF" stroke="#4F8DFF" strokeWidth="1.5" />
          </svg>{' '}
          有标准路径（高亮）
        </span>
        <span className="row gap-s">
          <svg width="14" height="14" viewBox="0 0 14 14" aria-hidden="true">
            <circle cx="7" cy="7" r="4.5" fill="#1B2748" stroke="var(--text-3)" strokeWidth="1.5" />
          </svg>{' '}
          普通 Loop
        </span>
        <span className="row gap-s">
          <svg width="22" height="14" viewBox="0 0 22 14" aria-hidden="true">
            <line
              x1="1"
              y1="7"
              x2="21"
              y2="7"
              stroke="var(--brand-2)"
              strokeWidth="1.5"
              strokeDasharray="5 4"
            />
          </svg>{' '}
          知识流动边（共享标准路径）
        </span>
      </div>
      <p className="dim" style={{ margin: 0 }}>
        节点描边色表示一次通过率：绿≥80% · 黄≥50% · 红&lt;50%；悬停可查看明细
      </p>
    </div>
  );
}
